#pragma once

#include "config/registro.h"

#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace telvimar {

// The hive in one SQLite file (WAL journal). Keys form a tree under one top node that stands
// for HKEY_CURRENT_USER; names are matched through their upper-case form, kept beside the name
// as it was first written. Writes wait up to kEsperaMs for another process holding the file.
class RegistroSqlite final : public Registro {
public:
    static constexpr int kEsperaMs = 10000;

    // A hive whose journal file was removed under a program that was then killed has lost that
    // program's last changes. Without `aceptaPerdida` it stays closed and untouched, the error
    // says so; with it, it opens as it is and CambiosPerdidos tells.
    static std::unique_ptr<RegistroSqlite> Abre(const std::filesystem::path &archivo, std::string &error,
                                                bool aceptaPerdida = false);
    ~RegistroSqlite() override;
    RegistroSqlite(const RegistroSqlite &) = delete;
    RegistroSqlite &operator=(const RegistroSqlite &) = delete;

    bool AbrirClave(Clave padre, std::string_view ruta, Clave &clave) override;
    bool CrearClave(Clave padre, std::string_view ruta, Clave &clave) override;
    void CerrarClave(Clave clave) override;
    bool BorrarClave(Clave padre, std::string_view nombre) override;
    bool BorrarValor(Clave clave, std::string_view nombre) override;
    bool EscribirTexto(Clave clave, std::string_view nombre, std::string_view texto) override;
    bool EscribirValor(Clave clave, std::string_view nombre, const ValorRegistro &valor) override;
    using Registro::EscribirValor;
    bool LeerValorCrudo(Clave clave, std::string_view nombre, ValorRegistro &valor) override;
    std::vector<std::string> EnumerarSubclaves(Clave clave) override;
    std::vector<std::pair<std::string, std::string>> EnumerarValores(Clave clave) override;
    ValoresCrudos LeerValoresCrudos(Clave clave) override;
    std::vector<std::pair<std::string, ValoresCrudos>> LeerSubclavesConValores(Clave clave) override;

    void IniciaTransaccion() override;
    bool ConfirmaTransaccion() override;
    void AnulaTransaccion() override;

    // What the hive had lost when it was opened, as a message naming the file; empty when nothing.
    const std::string &CambiosPerdidos() const { return perdidos_; }
    // Called with a message when the journal file disappears while the hive is open: its
    // changes are then written into the hive file, or the message says they could not be.
    void AlPerderDiario(std::function<void(const std::string &)> aviso) { aviso_ = std::move(aviso); }

private:
    struct Sentencias;

    RegistroSqlite(sqlite3 *db, std::int64_t cima, std::unique_ptr<Sentencias> sentencias);
    static std::unique_ptr<RegistroSqlite> AbreExistente(const std::filesystem::path &archivo, std::string &error);
    static bool CreaArchivo(const std::filesystem::path &archivo, std::string &error);

    // The key a handle stands for; 0 when the handle is not open.
    std::int64_t IdDe(Clave clave) const;
    Clave NuevaClave(std::int64_t id);
    // Follows the path down from key `id`; 0 when some key on it (or `id` itself) is missing.
    std::int64_t Busca(std::int64_t id, const std::vector<std::string_view> &partes);
    // Runs one write operation as its own transaction, or inside the open group so that a
    // failure still changes nothing.
    template <class Cambio>
    bool EnTransaccion(bool variasSentencias, const Cambio &cambio);
    bool Ejecuta(sqlite3_stmt *sentencia);
    // After each commit: the journal SQLite writes to must still be the file at its path.
    void VigilaDiario();

    sqlite3 *db_;
    std::int64_t cima_;
    std::unique_ptr<Sentencias> s_;
    std::unordered_map<Clave, std::int64_t> claves_;
    Clave siguiente_ = 1;
    int profundidad_ = 0;     // nested Transaccion scopes
    bool activa_ = false;     // an outer SQLite transaction is open
    bool anulada_ = false;    // the group can no longer be confirmed
    std::filesystem::path archivo_;
    std::pair<std::uint64_t, std::uint64_t> diario_{};  // device and inode of the journal opened
    std::string perdidos_;
    std::function<void(const std::string &)> aviso_;
    bool avisadoSinRescate_ = false;
};

} // namespace telvimar
