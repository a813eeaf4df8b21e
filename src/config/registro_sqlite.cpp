#include "config/registro_sqlite.h"

#include "config/bloqueos_sqlite.h"
#include "platform/carpetas.h"
#include "util/utf8.h"

#include <QChar>
#include <sqlite3.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace telvimar {

namespace fs = std::filesystem;

namespace {

constexpr std::int64_t kIdAplicacion = 0x54564D52; // "TVMR" in the file header
constexpr std::int64_t kVersionEsquema = 1;

// Keys get AUTOINCREMENT ids: the id of a deleted key is never given to a new one, so a handle
// left open on it cannot reach a newcomer of the same name. Values are listed by id, which is
// their creation order; an upsert keeps the id, so a rewritten value keeps its place.
constexpr const char *kEsquema = R"(
BEGIN;
CREATE TABLE claves(
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    padre INTEGER REFERENCES claves(id) ON DELETE CASCADE,
    nombre TEXT NOT NULL,
    plegado TEXT NOT NULL,
    UNIQUE (padre, plegado));
CREATE TABLE valores(
    id INTEGER PRIMARY KEY,
    clave INTEGER NOT NULL REFERENCES claves(id) ON DELETE CASCADE,
    nombre TEXT NOT NULL,
    plegado TEXT NOT NULL,
    tipo INTEGER NOT NULL,
    datos BLOB NOT NULL,
    UNIQUE (clave, plegado));
INSERT INTO claves(padre, nombre, plegado) VALUES (NULL, 'HKEY_CURRENT_USER', 'HKEY_CURRENT_USER');
COMMIT;
)";

std::string_view HastaNulo(std::string_view texto)
{
    return texto.substr(0, texto.find('\0'));
}

// The form names are matched by: every letter in upper case (simple mapping, one character for
// one, as the Windows registry compares). Bytes that are not valid UTF-8 stay as they are.
std::string Pliega(std::string_view nombre)
{
    std::string plegado;
    plegado.reserve(nombre.size());
    char32_t c;
    for (std::size_t i = 0, largo; i < nombre.size(); i += largo) {
        largo = LeeCaracterUtf8(nombre, i, c);
        if (largo == 0) {
            plegado += nombre[i];
            largo = 1;
        } else if (c < 0x80) {
            plegado += static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
        } else {
            AnadeUtf8(plegado, QChar::toUpper(c));
        }
    }
    return plegado;
}

// Splits a key path at "\". One trailing "\" is allowed; an empty name anywhere else is not.
bool Trocea(std::string_view ruta, std::vector<std::string_view> &partes)
{
    partes.clear();
    ruta = HastaNulo(ruta);
    if (!ruta.empty() && ruta.back() == '\\')
        ruta.remove_suffix(1);
    if (ruta.empty())
        return true;
    for (;;) {
        const auto corte = ruta.find('\\');
        const auto parte = ruta.substr(0, corte);
        if (parte.empty())
            return false;
        partes.push_back(parte);
        if (corte == std::string_view::npos)
            return true;
        ruta.remove_prefix(corte + 1);
    }
}

// One use of a prepared statement: binds the arguments in order and resets it on leaving, so
// the cached statement is ready for the next use and holds no read lock.
class Consulta {
public:
    template <class... Argumentos>
    explicit Consulta(sqlite3_stmt *sentencia, const Argumentos &...argumentos) : s_(sentencia)
    {
        int i = 0;
        (Enlaza(++i, argumentos), ...);
    }
    ~Consulta()
    {
        sqlite3_reset(s_);
        sqlite3_clear_bindings(s_);
    }
    Consulta(const Consulta &) = delete;
    Consulta &operator=(const Consulta &) = delete;

    bool Fila() { return sqlite3_step(s_) == SQLITE_ROW; }
    bool Hecha() { return sqlite3_step(s_) == SQLITE_DONE; }
    std::int64_t Entero(int columna) { return sqlite3_column_int64(s_, columna); }
    bool Nulo(int columna) { return sqlite3_column_type(s_, columna) == SQLITE_NULL; }
    std::string Texto(int columna)
    {
        const auto *texto = reinterpret_cast<const char *>(sqlite3_column_text(s_, columna));
        return texto ? std::string(texto, static_cast<std::size_t>(sqlite3_column_bytes(s_, columna))) : std::string();
    }
    std::vector<std::uint8_t> Bytes(int columna)
    {
        const auto *datos = static_cast<const std::uint8_t *>(sqlite3_column_blob(s_, columna));
        return datos ? std::vector<std::uint8_t>(datos, datos + sqlite3_column_bytes(s_, columna))
                     : std::vector<std::uint8_t>();
    }

private:
    void Enlaza(int i, std::int64_t numero) { sqlite3_bind_int64(s_, i, numero); }
    void Enlaza(int i, std::string_view texto)
    {
        sqlite3_bind_text(s_, i, texto.data() ? texto.data() : "", static_cast<int>(texto.size()), SQLITE_TRANSIENT);
    }
    void Enlaza(int i, const std::vector<std::uint8_t> &datos)
    {
        // An empty blob, never NULL.
        const void *bytes = datos.empty() ? static_cast<const void *>("") : datos.data();
        sqlite3_bind_blob(s_, i, bytes, static_cast<int>(datos.size()), SQLITE_TRANSIENT);
    }

    sqlite3_stmt *s_;
};

std::string MensajeArchivo(const fs::path &archivo, std::string_view motivo)
{
    return "No se puede usar el registro \"" + archivo.string() + "\": " + std::string(motivo) + ".";
}

std::string Motivo(sqlite3 *db, int codigo)
{
    switch (codigo & 0xFF) {
    case SQLITE_NOTADB:
        return "el archivo no es una base de datos SQLite";
    case SQLITE_CORRUPT:
        return "el archivo está dañado";
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return "otro programa lo tiene bloqueado";
    case SQLITE_CANTOPEN:
        return "no se puede abrir el archivo";
    case SQLITE_PERM:
    case SQLITE_READONLY:
    case SQLITE_AUTH:
        return "no hay permiso para usarlo";
    case SQLITE_FULL:
        return "el disco está lleno";
    case SQLITE_IOERR:
        return "error de lectura o escritura en el disco";
    default:
        return db ? sqlite3_errmsg(db) : sqlite3_errstr(codigo);
    }
}

// Runs a statement that yields at most one value; SQLITE_OK with that value as text.
int LeeUno(sqlite3 *db, const char *sql, std::string &resultado)
{
    sqlite3_stmt *s = nullptr;
    int codigo = sqlite3_prepare_v2(db, sql, -1, &s, nullptr);
    if (codigo == SQLITE_OK) {
        codigo = sqlite3_step(s);
        if (codigo == SQLITE_ROW) {
            const auto *texto = reinterpret_cast<const char *>(sqlite3_column_text(s, 0));
            resultado = texto ? texto : "";
            codigo = SQLITE_OK;
        } else if (codigo == SQLITE_DONE) {
            resultado.clear();
            codigo = SQLITE_OK;
        }
    }
    sqlite3_finalize(s);
    return codigo;
}

// Creates the missing folders of a path, private to the user as configuration folders are.
bool CreaCarpetas(const fs::path &carpeta, std::string &error)
{
    std::error_code ec;
    if (CreaCarpetasPrivadas(carpeta, ec))
        return true;
    error = "No se puede crear la carpeta \"" + carpeta.string() + "\": " + ec.message() + ".";
    return false;
}

fs::path RutaDiario(const fs::path &archivo)
{
    return archivo.string() + "-wal";
}

std::pair<std::uint64_t, std::uint64_t> IdentidadArchivo(const fs::path &ruta)
{
    struct stat estado;
    if (::stat(ruta.c_str(), &estado) != 0)
        return {};
    return {estado.st_dev, estado.st_ino};
}

// Whether the journal held changes that never reached the hive file and is now gone, or is
// another file: SQLite's shared index (the -shm file, in this machine's byte order) still says
// how many of the journal's frames were committed, and how many of them were copied into the
// hive file. Opening the hive would quietly start again from the hive file alone.
bool DiarioPerdido(const fs::path &archivo)
{
    std::array<char, 136> indice{};
    if (!std::ifstream(archivo.string() + "-shm", std::ios::binary).read(indice.data(), indice.size()))
        return false;
    const auto entero = [&](std::size_t desde) {
        std::uint32_t n;
        std::memcpy(&n, indice.data() + desde, sizeof n);
        return n;
    };
    // Two identical copies of the header, of the one format SQLite has used since WAL began.
    constexpr std::uint32_t kVersionIndice = 3007000;
    if (entero(0) != kVersionIndice || indice[12] != 1 || std::memcmp(indice.data(), indice.data() + 48, 48) != 0)
        return false;
    const std::uint32_t confirmadas = entero(16), copiadas = entero(96);
    if (confirmadas <= copiadas)
        return false;
    std::array<char, 32> cabecera{};
    std::ifstream diario(RutaDiario(archivo), std::ios::binary);
    if (!diario.read(cabecera.data(), cabecera.size()))
        return true;
    // The journal's salts are copied into the index as they are: another pair is another journal.
    if (std::memcmp(cabecera.data() + 16, indice.data() + 32, 8) != 0)
        return true;
    const auto pagina = static_cast<std::uint64_t>(static_cast<std::uint8_t>(cabecera[8])) << 24
                        | static_cast<std::uint8_t>(cabecera[9]) << 16 | static_cast<std::uint8_t>(cabecera[10]) << 8
                        | static_cast<std::uint8_t>(cabecera[11]);
    std::error_code ec;
    return fs::file_size(RutaDiario(archivo), ec) < 32 + confirmadas * (pagina + 24) || ec;
}

} // namespace

bool MismoNombreEnRegistro(std::string_view a, std::string_view b) { return Pliega(a) == Pliega(b); }

struct RegistroSqlite::Sentencias {
    sqlite3_stmt *hijo = nullptr, *existe = nullptr, *creaClave = nullptr, *borraClave = nullptr,
                 *borraValor = nullptr, *escribe = nullptr, *lee = nullptr, *subclaves = nullptr,
                 *valores = nullptr, *valoresCrudos = nullptr, *subclavesConValores = nullptr, *inicia = nullptr, *confirma = nullptr, *anula = nullptr,
                 *marca = nullptr, *vuelveAMarca = nullptr, *sueltaMarca = nullptr, *arbol = nullptr;

    static constexpr std::pair<sqlite3_stmt *Sentencias::*, const char *> kSql[] = {
        {&Sentencias::hijo, "SELECT id FROM claves WHERE padre = ?1 AND plegado = ?2"},
        {&Sentencias::existe, "SELECT id FROM claves WHERE id = ?1"},
        {&Sentencias::creaClave, "INSERT INTO claves(padre, nombre, plegado) VALUES (?1, ?2, ?3)"},
        {&Sentencias::borraClave, "DELETE FROM claves WHERE id = ?1 AND padre IS NOT NULL"},
        // The key and every key below it, the deepest first.
        {&Sentencias::arbol, "WITH RECURSIVE arbol(id, nivel) AS (SELECT ?1, 0 UNION ALL "
                             "SELECT claves.id, arbol.nivel + 1 FROM claves JOIN arbol ON claves.padre = arbol.id) "
                             "SELECT id FROM arbol ORDER BY nivel DESC"},
        {&Sentencias::borraValor, "DELETE FROM valores WHERE clave = ?1 AND plegado = ?2"},
        {&Sentencias::escribe, "INSERT INTO valores(clave, nombre, plegado, tipo, datos) VALUES (?1, ?2, ?3, ?4, ?5) "
                               "ON CONFLICT (clave, plegado) DO UPDATE SET tipo = excluded.tipo, datos = excluded.datos "
                               // an unchanged value dirties no page: the meter rewrites many of them
                               "WHERE tipo IS NOT excluded.tipo OR datos IS NOT excluded.datos"},
        {&Sentencias::lee, "SELECT tipo, datos FROM valores WHERE clave = ?1 AND plegado = ?2"},
        {&Sentencias::subclaves, "SELECT nombre FROM claves WHERE padre = ?1 ORDER BY plegado"},
        {&Sentencias::valores, "SELECT nombre, datos FROM valores WHERE clave = ?1 ORDER BY id"},
        {&Sentencias::valoresCrudos, "SELECT nombre, tipo, datos FROM valores WHERE clave = ?1 ORDER BY id"},
        {&Sentencias::subclavesConValores,
         "SELECT claves.id, claves.nombre, valores.nombre, valores.tipo, valores.datos FROM claves "
         "LEFT JOIN valores ON valores.clave = claves.id WHERE claves.padre = ?1 ORDER BY claves.plegado, valores.id"},
        // IMMEDIATE takes the write lock at once, waiting for another process if need be;
        // a deferred start could fail instead of waiting when it upgrades later.
        {&Sentencias::inicia, "BEGIN IMMEDIATE"},
        {&Sentencias::confirma, "COMMIT"},
        {&Sentencias::anula, "ROLLBACK"},
        {&Sentencias::marca, "SAVEPOINT operacion"},
        {&Sentencias::vuelveAMarca, "ROLLBACK TO operacion"},
        {&Sentencias::sueltaMarca, "RELEASE operacion"},
    };

    int Prepara(sqlite3 *db)
    {
        for (const auto &[miembro, sql] : kSql) {
            const int codigo = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &(this->*miembro), nullptr);
            if (codigo != SQLITE_OK)
                return codigo;
        }
        return SQLITE_OK;
    }
    ~Sentencias()
    {
        for (const auto &entrada : kSql)
            sqlite3_finalize(this->*entrada.first);
    }
};

RegistroSqlite::RegistroSqlite(sqlite3 *db, std::int64_t cima, std::unique_ptr<Sentencias> sentencias)
    : db_(db), cima_(cima), s_(std::move(sentencias))
{
}

RegistroSqlite::~RegistroSqlite()
{
    if (activa_)
        Ejecuta(s_->anula);
    s_.reset();
    sqlite3_close_v2(db_);
}

std::unique_ptr<RegistroSqlite> RegistroSqlite::Abre(const fs::path &archivo, std::string &error, bool aceptaPerdida)
{
    ProtegeBloqueosSqlite();
    std::error_code ec;
    const auto estado = fs::status(archivo, ec);
    if (estado.type() == fs::file_type::not_found) {
        if (!CreaArchivo(archivo, error))
            return nullptr;
    } else if (ec) {
        error = MensajeArchivo(archivo, ec.message());
        return nullptr;
    } else if (!fs::is_regular_file(estado)) {
        error = MensajeArchivo(archivo, "no es un archivo");
        return nullptr;
    }
    // Looked at before SQLite opens the hive: the first to open it starts the index again.
    const bool perdido = DiarioPerdido(archivo);
    const std::string diario = "su diario \"" + RutaDiario(archivo).string() + "\" se ha borrado";
    if (perdido && !aceptaPerdida) {
        error = MensajeArchivo(archivo, diario + " con cambios que aún no habían pasado al registro. Si Telvimar está "
                                                 "abierto, los pasará en su próximo cambio; si no, se han perdido: abra "
                                                 "Telvimar, que usará el registro así y volverá a calcular los totales "
                                                 "con los archivos de llamadas");
        return nullptr;
    }
    auto registro = AbreExistente(archivo, error);
    if (registro && perdido)
        registro->perdidos_ = "El registro \"" + archivo.string() + "\" ha perdido sus últimos cambios: " + diario
                              + " antes de que pasaran al registro.";
    return registro;
}

std::unique_ptr<RegistroSqlite> RegistroSqlite::AbreExistente(const fs::path &archivo, std::string &error)
{
    sqlite3 *db = nullptr;
    auto falla = [&](const std::string &motivo) {
        error = MensajeArchivo(archivo, motivo);
        sqlite3_close_v2(db);
        return nullptr;
    };
    int codigo = sqlite3_open_v2(archivo.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (codigo != SQLITE_OK)
        return falla(Motivo(db, codigo));
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, kEsperaMs);

    // Only reads until the file is known to be a hive: anything else is left untouched.
    std::string aplicacion, version, comprobacion, cima;
    if ((codigo = LeeUno(db, "PRAGMA application_id", aplicacion)) != SQLITE_OK
        || (codigo = LeeUno(db, "PRAGMA user_version", version)) != SQLITE_OK)
        return falla(Motivo(db, codigo));
    if (aplicacion != std::to_string(kIdAplicacion))
        return falla("la base de datos no es un registro de Telvimar");
    if (std::stoll(version) > kVersionEsquema)
        return falla("lo ha escrito una versión más reciente de Telvimar");
    if ((codigo = LeeUno(db, "PRAGMA quick_check", comprobacion)) != SQLITE_OK)
        return falla(Motivo(db, codigo));
    if (comprobacion != "ok")
        return falla("el archivo está dañado");
    if ((codigo = LeeUno(db, "SELECT group_concat(id) FROM claves WHERE padre IS NULL", cima)) != SQLITE_OK)
        return falla(Motivo(db, codigo));
    if (cima.empty() || cima.find(',') != std::string::npos)
        return falla("el archivo está dañado");

    // NORMAL is enough with WAL: a commit is in the journal file before COMMIT returns, so a
    // killed process loses nothing; only a power cut may drop the last commits, never consistency.
    std::string modo;
    if ((codigo = LeeUno(db, "PRAGMA journal_mode = WAL", modo)) != SQLITE_OK
        || (codigo = sqlite3_exec(db, "PRAGMA synchronous = NORMAL; PRAGMA foreign_keys = ON", nullptr, nullptr, nullptr))
               != SQLITE_OK)
        return falla(Motivo(db, codigo));

    auto sentencias = std::make_unique<Sentencias>();
    if ((codigo = sentencias->Prepara(db)) != SQLITE_OK)
        return falla(Motivo(db, codigo));
    std::unique_ptr<RegistroSqlite> registro(new RegistroSqlite(db, std::stoll(cima), std::move(sentencias)));
    registro->archivo_ = archivo;
    // SQLite opened its journal with the first read, and keeps it open as long as the hive.
    registro->diario_ = IdentidadArchivo(RutaDiario(archivo));
    return registro;
}

// Builds the new hive under a temporary name and links it into place only when complete, so a
// crash never leaves a half-made hive behind, and a hive another process made meanwhile wins.
bool RegistroSqlite::CreaArchivo(const fs::path &archivo, std::string &error)
{
    if (!CreaCarpetas(archivo.parent_path(), error))
        return false;
    std::string plantilla = archivo.string() + ".nuevo-XXXXXX";
    const int descriptor = ::mkstemp(plantilla.data()); // mode 0600
    if (descriptor < 0) {
        error = MensajeArchivo(archivo, std::strerror(errno));
        return false;
    }
    ::close(descriptor);
    const fs::path temporal = plantilla;

    bool hecho = false;
    {
        sqlite3 *db = nullptr;
        int codigo = sqlite3_open_v2(temporal.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
        const std::string pragmas = "PRAGMA application_id = " + std::to_string(kIdAplicacion)
            + "; PRAGMA user_version = " + std::to_string(kVersionEsquema) + "; PRAGMA journal_mode = WAL;";
        if (codigo == SQLITE_OK)
            codigo = sqlite3_exec(db, pragmas.c_str(), nullptr, nullptr, nullptr);
        if (codigo == SQLITE_OK)
            codigo = sqlite3_exec(db, kEsquema, nullptr, nullptr, nullptr);
        if (codigo != SQLITE_OK)
            error = MensajeArchivo(archivo, Motivo(db, codigo));
        sqlite3_close_v2(db);
        hecho = codigo == SQLITE_OK;
    }
    if (hecho) {
        // Stands in for the installer: the root key and the first level under it.
        auto registro = AbreExistente(temporal, error);
        Clave raiz = 0, clave = 0;
        hecho = registro != nullptr;
        if (hecho) {
            Transaccion transaccion(*registro);
            hecho = registro->CrearClave(HKEY_CURRENT_USER, kRutaRaiz, raiz);
            for (const auto nombre : kClavesRaiz)
                hecho = hecho && registro->CrearClave(raiz, nombre, clave);
            hecho = hecho && transaccion.Confirma();
            if (!hecho)
                error = MensajeArchivo(archivo, "no se pudieron crear sus claves");
        }
    }
    if (hecho && ::link(temporal.c_str(), archivo.c_str()) != 0 && errno != EEXIST) {
        error = MensajeArchivo(archivo, std::strerror(errno));
        hecho = false;
    }
    std::error_code ec;
    for (const char *sufijo : {"", "-wal", "-shm"})
        fs::remove(temporal.string() + sufijo, ec);
    return hecho;
}

std::int64_t RegistroSqlite::IdDe(Clave clave) const
{
    if (clave == HKEY_CURRENT_USER)
        return cima_;
    const auto it = claves_.find(clave);
    return it == claves_.end() ? 0 : it->second;
}

Clave RegistroSqlite::NuevaClave(std::int64_t id)
{
    // Handles run from 1 below the predefined keys' range, skipping those still open.
    for (;;) {
        const Clave clave = siguiente_;
        siguiente_ = siguiente_ + 1 >= 0x80000000u ? 1 : siguiente_ + 1;
        if (claves_.emplace(clave, id).second)
            return clave;
    }
}

std::int64_t RegistroSqlite::Busca(std::int64_t id, const std::vector<std::string_view> &partes)
{
    if (partes.empty()) {
        Consulta consulta(s_->existe, id);
        return consulta.Fila() ? id : 0;
    }
    for (const auto parte : partes) {
        Consulta consulta(s_->hijo, id, Pliega(parte));
        if (!consulta.Fila())
            return 0;
        id = consulta.Entero(0);
    }
    return id;
}

bool RegistroSqlite::Ejecuta(sqlite3_stmt *sentencia)
{
    const int codigo = sqlite3_step(sentencia);
    sqlite3_reset(sentencia);
    return codigo == SQLITE_DONE || codigo == SQLITE_ROW;
}

template <class Cambio>
bool RegistroSqlite::EnTransaccion(bool variasSentencias, const Cambio &cambio)
{
    if (profundidad_ == 0) {
        if (!Ejecuta(s_->inicia))
            return false;
        const bool hecho = cambio() && Ejecuta(s_->confirma);
        if (!hecho && !sqlite3_get_autocommit(db_))
            Ejecuta(s_->anula);
        if (hecho)
            VigilaDiario();
        return hecho;
    }
    if (anulada_)
        return false;
    // Inside a group a failed operation must still change nothing; one statement undoes itself.
    bool hecho;
    if (variasSentencias) {
        if (!Ejecuta(s_->marca))
            return false;
        hecho = cambio();
        if (!hecho)
            Ejecuta(s_->vuelveAMarca);
        Ejecuta(s_->sueltaMarca);
    } else {
        hecho = cambio();
    }
    if (sqlite3_get_autocommit(db_)) {
        // SQLite gave up the whole group (disk full, I/O error): nothing more may join it.
        activa_ = false;
        anulada_ = true;
        return false;
    }
    return hecho;
}

bool RegistroSqlite::AbrirClave(Clave padre, std::string_view ruta, Clave &clave)
{
    clave = 0;
    std::vector<std::string_view> partes;
    const auto id = IdDe(padre);
    if (id == 0 || !Trocea(ruta, partes))
        return false;
    const auto hallada = Busca(id, partes);
    if (hallada == 0)
        return false;
    clave = NuevaClave(hallada);
    return true;
}

bool RegistroSqlite::CrearClave(Clave padre, std::string_view ruta, Clave &clave)
{
    clave = 0;
    if (ruta.empty())
        return false;
    std::vector<std::string_view> partes;
    const auto id = IdDe(padre);
    if (id == 0 || !Trocea(ruta, partes) || partes.empty())
        return false;
    auto hallada = Busca(id, partes);
    if (hallada == 0) {
        const bool hecho = EnTransaccion(true, [&] {
            auto actual = id;
            for (const auto parte : partes) {
                const auto plegado = Pliega(parte);
                {
                    Consulta existente(s_->hijo, actual, plegado);
                    if (existente.Fila()) {
                        actual = existente.Entero(0);
                        continue;
                    }
                }
                // A deleted parent fails here on its foreign key.
                Consulta nueva(s_->creaClave, actual, parte, plegado);
                if (!nueva.Hecha())
                    return false;
                actual = sqlite3_last_insert_rowid(db_);
            }
            hallada = actual;
            return true;
        });
        if (!hecho)
            return false;
    }
    clave = NuevaClave(hallada);
    return true;
}

void RegistroSqlite::CerrarClave(Clave clave)
{
    claves_.erase(clave);
}

bool RegistroSqlite::BorrarClave(Clave padre, std::string_view nombre)
{
    std::vector<std::string_view> partes;
    const auto id = IdDe(padre);
    if (id == 0 || !Trocea(nombre, partes) || partes.empty())
        return false;
    return EnTransaccion(true, [&] {
        const auto objetivo = Busca(id, partes);
        if (objetivo == 0)
            return false;
        // Leaves first: the foreign keys' cascade then only takes values along. Left to the
        // cascade, the sub-keys would count as nested triggers, which SQLite stops at 1000 levels.
        std::vector<std::int64_t> ids;
        {
            Consulta arbol(s_->arbol, objetivo);
            while (arbol.Fila())
                ids.push_back(arbol.Entero(0));
        }
        for (const auto borrada : ids) {
            Consulta borrado(s_->borraClave, borrada);
            if (!borrado.Hecha() || sqlite3_changes(db_) != 1)
                return false;
        }
        return !ids.empty();
    });
}

bool RegistroSqlite::BorrarValor(Clave clave, std::string_view nombre)
{
    const auto id = IdDe(clave);
    if (id == 0)
        return false;
    return EnTransaccion(false, [&] {
        Consulta borrado(s_->borraValor, id, Pliega(HastaNulo(nombre)));
        return borrado.Hecha() && sqlite3_changes(db_) == 1;
    });
}

bool RegistroSqlite::EscribirTexto(Clave clave, std::string_view nombre, std::string_view texto)
{
    if (clave == 0)
        return false;
    auto valor = ValorRegistro::Texto(texto);
    valor.datos.push_back(0);
    return EscribirValor(clave, nombre, valor);
}

bool RegistroSqlite::EscribirValor(Clave clave, std::string_view nombre, const ValorRegistro &valor)
{
    if (clave == 0)
        return false;
    if (valor.tipo == static_cast<std::uint32_t>(TipoRegistro::REG_DWORD) && valor.datos.size() != 4)
        return false;
    const auto id = IdDe(clave);
    if (id == 0)
        return false;
    nombre = HastaNulo(nombre);
    return EnTransaccion(false, [&] {
        // A deleted key fails here on its foreign key.
        Consulta escritura(s_->escribe, id, nombre, Pliega(nombre), static_cast<std::int64_t>(valor.tipo), valor.datos);
        return escritura.Hecha();
    });
}

bool RegistroSqlite::LeerValorCrudo(Clave clave, std::string_view nombre, ValorRegistro &valor)
{
    const auto id = IdDe(clave);
    if (id == 0)
        return false;
    Consulta lectura(s_->lee, id, Pliega(HastaNulo(nombre)));
    if (!lectura.Fila())
        return false;
    valor.tipo = static_cast<std::uint32_t>(lectura.Entero(0));
    valor.datos = lectura.Bytes(1);
    return true;
}

std::vector<std::string> RegistroSqlite::EnumerarSubclaves(Clave clave)
{
    std::vector<std::string> nombres;
    const auto id = IdDe(clave);
    if (id == 0)
        return nombres;
    Consulta lista(s_->subclaves, id);
    while (lista.Fila())
        nombres.push_back(lista.Texto(0));
    return nombres;
}

std::vector<std::pair<std::string, std::string>> RegistroSqlite::EnumerarValores(Clave clave)
{
    std::vector<std::pair<std::string, std::string>> valores;
    const auto id = IdDe(clave);
    if (id == 0)
        return valores;
    Consulta lista(s_->valores, id);
    while (lista.Fila()) {
        const auto datos = lista.Bytes(1);
        const std::string texto(datos.begin(), datos.end());
        valores.emplace_back(lista.Texto(0), std::string(HastaNulo(texto)));
    }
    return valores;
}

Registro::ValoresCrudos RegistroSqlite::LeerValoresCrudos(Clave clave)
{
    ValoresCrudos valores;
    const auto id = IdDe(clave);
    if (id == 0)
        return valores;
    Consulta lista(s_->valoresCrudos, id);
    while (lista.Fila())
        valores.emplace_back(lista.Texto(0), ValorRegistro{static_cast<std::uint32_t>(lista.Entero(1)), lista.Bytes(2)});
    return valores;
}

std::vector<std::pair<std::string, Registro::ValoresCrudos>> RegistroSqlite::LeerSubclavesConValores(Clave clave)
{
    std::vector<std::pair<std::string, ValoresCrudos>> subclaves;
    const auto id = IdDe(clave);
    if (id == 0)
        return subclaves;
    Consulta lista(s_->subclavesConValores, id);
    std::int64_t anterior = 0;
    while (lista.Fila()) {
        if (const std::int64_t subclave = lista.Entero(0); subclave != anterior) {
            subclaves.emplace_back(lista.Texto(1), ValoresCrudos{});
            anterior = subclave;
        }
        // A key without values comes once, with no value's name.
        if (!lista.Nulo(2))
            subclaves.back().second.emplace_back(
                lista.Texto(2), ValorRegistro{static_cast<std::uint32_t>(lista.Entero(3)), lista.Bytes(4)});
    }
    return subclaves;
}

// A journal removed under the open hive is still open in SQLite, with every change not yet in
// the hive file: a full checkpoint copies them there. The hive is then opened again, on a
// journal that has a name, or the next changes would go to the removed one, and be lost with
// it at a kill.
void RegistroSqlite::VigilaDiario()
{
    if (diario_ == std::pair<std::uint64_t, std::uint64_t>{} || IdentidadArchivo(RutaDiario(archivo_)) == diario_)
        return;
    const std::string diario = "El diario \"" + RutaDiario(archivo_).string() + "\" del registro \"" + archivo_.string()
                               + "\" se borró mientras estaba abierto";
    std::string ocupado, error;
    const int codigo = LeeUno(db_, "PRAGMA wal_checkpoint(TRUNCATE)", ocupado);
    std::unique_ptr<RegistroSqlite> nuevo;
    if (codigo == SQLITE_OK && ocupado == "0")
        nuevo = AbreExistente(archivo_, error);
    if (!nuevo) {
        if (!avisadoSinRescate_ && aviso_) {
            const std::string motivo = codigo != SQLITE_OK ? Motivo(db_, codigo)
                                       : ocupado != "0"    ? "otro programa lo está leyendo"
                                                           : error;
            aviso_(diario + ", y no se ha podido escribir en el registro lo que guardaba (" + motivo
                   + "). Se volverá a intentar con el próximo cambio; cierre el programa normalmente para no perder nada.");
        }
        avisadoSinRescate_ = true;
        return;
    }
    // The old connection goes with `nuevo`; open keys name ids, which stay the same.
    std::swap(db_, nuevo->db_);
    std::swap(s_, nuevo->s_);
    std::swap(diario_, nuevo->diario_);
    nuevo.reset();
    avisadoSinRescate_ = false;
    if (aviso_)
        aviso_(diario + ". Sus cambios se han escrito en el registro: no se ha perdido nada.");
}

void RegistroSqlite::IniciaTransaccion()
{
    if (profundidad_++ > 0)
        return;
    activa_ = Ejecuta(s_->inicia);
    anulada_ = !activa_;
}

bool RegistroSqlite::ConfirmaTransaccion()
{
    if (profundidad_ == 0)
        return false;
    if (--profundidad_ > 0)
        return !anulada_;
    bool hecho = activa_ && !anulada_ && Ejecuta(s_->confirma);
    if (!hecho && !sqlite3_get_autocommit(db_))
        Ejecuta(s_->anula);
    activa_ = anulada_ = false;
    if (hecho)
        VigilaDiario();
    return hecho;
}

void RegistroSqlite::AnulaTransaccion()
{
    if (profundidad_ == 0)
        return;
    if (--profundidad_ > 0) {
        anulada_ = true;
        return;
    }
    if (!sqlite3_get_autocommit(db_))
        Ejecuta(s_->anula);
    activa_ = anulada_ = false;
}

} // namespace telvimar
