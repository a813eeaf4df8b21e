#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace telvimar {

// An open key; 0 stands for no key at all.
using Clave = std::uint32_t;

// The predefined key every path of the program starts from.
inline constexpr Clave HKEY_CURRENT_USER = 0x80000001u;
// Where the program's tree lives, relative to HKEY_CURRENT_USER.
inline constexpr std::string_view kRutaRaiz = "Software\\Orvande\\Telvimar\\2.0";
// The first level under the root.
inline constexpr std::string_view kClavesRaiz[] = {"General", "Inicio", "Pantalla", "Tarifas", "Conexiones", "Programas"};
inline constexpr std::string_view kClaveTarifas = "Tarifas";
inline constexpr std::string_view kClaveConexiones = "Conexiones";

enum class TipoRegistro : std::uint32_t { REG_SZ = 1, REG_BINARY = 3, REG_DWORD = 4 };

// A stored value exactly as it lies in the hive: its type and its bytes.
struct ValorRegistro {
    std::uint32_t tipo = static_cast<std::uint32_t>(TipoRegistro::REG_SZ);
    std::vector<std::uint8_t> datos;

    // Text without a terminating NUL.
    static ValorRegistro Texto(std::string_view texto);
    // 4 bytes, least significant first.
    static ValorRegistro Dword(std::uint32_t numero);

    bool operator==(const ValorRegistro &) const = default;
};

// The registry hive: keys with sub-keys and typed values, kept in one SQLite file.
// Names compare case-insensitively and keep the case they were created with.
// Every operation is one transaction unless a Transaccion groups several.
// No operation shows a message or throws; each reports success with its result.
class Registro {
public:
    // Opens the hive file, creating it (mode 0600, with the root key and its six keys) when
    // it does not exist. Null with a message naming the file when it cannot be used; a file
    // that is not a hive is never overwritten.
    static std::unique_ptr<Registro> Abre(const std::filesystem::path &archivo, std::string &error);
    // The hive's default place: TELVIMAR_REGISTRO, else $XDG_CONFIG_HOME/telvimar/registro.sqlite.
    static std::filesystem::path RutaPorDefecto();

    virtual ~Registro() = default;

    virtual bool AbrirClave(Clave padre, std::string_view ruta, Clave &clave) = 0;
    virtual bool CrearClave(Clave padre, std::string_view ruta, Clave &clave) = 0;
    virtual void CerrarClave(Clave clave) = 0;
    virtual bool BorrarClave(Clave padre, std::string_view nombre) = 0;
    virtual bool BorrarValor(Clave clave, std::string_view nombre) = 0;
    // Text followed by one NUL byte.
    virtual bool EscribirTexto(Clave clave, std::string_view nombre, std::string_view texto) = 0;
    // REG_SZ without the NUL, REG_DWORD as 4 little-endian bytes, anything else as the bytes given.
    virtual bool EscribirValor(Clave clave, std::string_view nombre, const ValorRegistro &valor) = 0;
    bool EscribirValor(Clave clave, std::string_view nombre, std::string_view texto);
    // The value as stored; false (and `valor` untouched) when it cannot be read.
    virtual bool LeerValorCrudo(Clave clave, std::string_view nombre, ValorRegistro &valor) = 0;
    // The value as text: REG_SZ cut at its first NUL, REG_DWORD as the decimal text of the signed
    // 32-bit number, REG_BINARY as its bytes. False with `texto` = `defecto` when missing or of
    // another type.
    bool LeerValor(Clave clave, std::string_view nombre, std::string &texto, std::string_view defecto);
    // Sub-keys in case-insensitive alphabetical order; empty when the key cannot be read.
    virtual std::vector<std::string> EnumerarSubclaves(Clave clave) = 0;
    // Values in the order they were created, their bytes cut at the first NUL whatever their type.
    virtual std::vector<std::pair<std::string, std::string>> EnumerarValores(Clave clave) = 0;
    using ValoresCrudos = std::vector<std::pair<std::string, ValorRegistro>>;
    // Values in the order they were created, as stored, in one read.
    virtual ValoresCrudos LeerValoresCrudos(Clave clave) = 0;
    // Every sub-key, in EnumerarSubclaves' order, with its values as LeerValoresCrudos gives
    // them, all in one read: a list of many records costs no more reads than one.
    virtual std::vector<std::pair<std::string, ValoresCrudos>> LeerSubclavesConValores(Clave clave) = 0;

    // Nested scopes join the outermost one; an inner scope left unconfirmed makes the whole
    // group fail. While a scope is open the hive stays locked for other processes.
    virtual void IniciaTransaccion() = 0;
    virtual bool ConfirmaTransaccion() = 0;
    virtual void AnulaTransaccion() = 0;
};

// The values of one key read at once (a record of many values costs one read, not one each),
// then taken by name as LeerValor reads them.
class ValoresLeidos {
public:
    ValoresLeidos(Registro &registro, Clave clave) : valores_(registro.LeerValoresCrudos(clave)) {}
    explicit ValoresLeidos(Registro::ValoresCrudos valores) : valores_(std::move(valores)) {}
    // As LeerValor: the value as text, or `defecto` when missing or of another type.
    std::string Texto(std::string_view nombre, std::string_view defecto) const;

private:
    Registro::ValoresCrudos valores_;
};

// Whether two key or value names name the same thing in the hive (the case of letters aside, as
// the hive compares them).
bool MismoNombreEnRegistro(std::string_view a, std::string_view b);

// Groups several operations into one commit: all of them reach the file, or none does.
class Transaccion {
public:
    explicit Transaccion(Registro &registro) : registro_(registro) { registro_.IniciaTransaccion(); }
    ~Transaccion()
    {
        if (!terminada_)
            registro_.AnulaTransaccion();
    }
    bool Confirma()
    {
        terminada_ = true;
        return registro_.ConfirmaTransaccion();
    }
    Transaccion(const Transaccion &) = delete;
    Transaccion &operator=(const Transaccion &) = delete;

private:
    Registro &registro_;
    bool terminada_ = false;
};

} // namespace telvimar
