#pragma once

#include "config/registro.h"

#include <cstdint>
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

    static std::unique_ptr<RegistroSqlite> Abre(const std::filesystem::path &archivo, std::string &error);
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

    void IniciaTransaccion() override;
    bool ConfirmaTransaccion() override;
    void AnulaTransaccion() override;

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

    sqlite3 *db_;
    std::int64_t cima_;
    std::unique_ptr<Sentencias> s_;
    std::unordered_map<Clave, std::int64_t> claves_;
    Clave siguiente_ = 1;
    int profundidad_ = 0;     // nested Transaccion scopes
    bool activa_ = false;     // an outer SQLite transaction is open
    bool anulada_ = false;    // the group can no longer be confirmed
};

} // namespace telvimar
