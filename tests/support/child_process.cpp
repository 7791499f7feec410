/*
 * Lets a test program rerun itself as a child. lanzaHijo builds the child's environment and its
 * gtest arguments and spawns /proc/self/exe, optionally sending its output to a file. esperaHijo
 * reaps the child. integridad and ejecutaEnArchivo open the embedded database file directly, with
 * the program's SQL functions installed, to check it or to run raw SQL on it.
 */
#include "support/child_process.h"

#include <fcntl.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/wait.h>

#include "platform/db/sqlite_functions.h"
#include "platform/runtime/process.h"

extern char** environ;

namespace testsupport {

pid_t lanzaHijo(const std::string& filtro, const std::vector<std::string>& variables, const std::string& salida) {
    // A parent variable counts as given when it starts with an entry's "NAME=" prefix. For "A=1"
    // the prefix is "A=". An entry without '=' yields an empty prefix, which every variable
    // matches.
    auto dada = [&](const std::string& v) {
        for (const auto& d : variables)
            if (v.rfind(d.substr(0, d.find('=') + 1), 0) == 0) return true;
        return false;
    };
    std::vector<std::string> entorno;
    for (char** e = environ; *e; ++e) {
        const std::string v = *e;
        // The child runs its one test whatever shard the parent runs in.
        if (!dada(v) && v.rfind("RIVE_OWN_DATA_DIR=", 0) != 0 && v.rfind("GTEST_", 0) != 0) entorno.push_back(v);
    }
    // The child works in the database's folder, as a program started by a test.
    entorno.push_back("RIVE_OWN_DATA_DIR=" + vbrt::dataDir());
    // The given variables come after the inherited ones, since every inherited one of the same
    // name was left out.
    entorno.insert(entorno.end(), variables.begin(), variables.end());
    std::vector<char*> envp;
    // `envp` points into `entorno`'s strings, so `entorno` must outlive the spawn.
    for (auto& v : entorno) envp.push_back(v.data());
    envp.push_back(nullptr);
    // A child's part is a disabled test, left out of the program's own run.
    std::string exe = "/proc/self/exe", filtroArg = "--gtest_filter=" + filtro,
                deshabilitados = "--gtest_also_run_disabled_tests";
    char* argv[] = {exe.data(), filtroArg.data(), deshabilitados.data(), nullptr};
    posix_spawn_file_actions_t acciones;
    posix_spawn_file_actions_init(&acciones);
    if (!salida.empty()) {
        // The file replaces descriptor 1 in the child, and descriptor 2 is then made a copy of it.
        posix_spawn_file_actions_addopen(&acciones, 1, salida.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_adddup2(&acciones, 1, 2);
    }
    pid_t pid = 0;
    const int r = posix_spawn(&pid, exe.c_str(), &acciones, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&acciones);
    // posix_spawn returns an error number rather than setting errno, so only a zero counts as
    // started.
    return r == 0 ? pid : -1;
}

int esperaHijo(pid_t pid) {
    if (pid <= 0) return -1;
    int estado = 0;
    // A failed or interrupted wait gives -1, the same as a pid that is not positive.
    if (::waitpid(pid, &estado, 0) != pid) return -1;
    return estado;
}

std::string integridad(const std::string& archivo) {
    sqlite3* db = nullptr;
    std::string r = "<no abre>";
    // There is no create flag, so a missing file gives "<no abre>" rather than an empty new
    // database.
    if (sqlite3_open_v2(archivo.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        ado::tsql::installFunctions(db, false);  // the indexes' collation
        sqlite3_stmt* s = nullptr;
        // Only the first row is read. The check returns "ok" when nothing is wrong, and its first
        // complaint otherwise.
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &s, nullptr) == SQLITE_OK &&
            sqlite3_step(s) == SQLITE_ROW)
            r = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        sqlite3_finalize(s);
    }
    // This is reached even when the open failed, because sqlite3_open_v2 may hand back a handle
    // that still needs closing.
    sqlite3_close(db);
    return r;
}

std::string ejecutaEnArchivo(const std::string& archivo, const std::string& sql) {
    sqlite3* db = nullptr;
    std::string r = "<no abre>";
    if (sqlite3_open_v2(archivo.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        ado::tsql::installFunctions(db, false);
        char* error = nullptr;
        // A failure with no message from the engine is reported as "?".
        r = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error) == SQLITE_OK ? std::string()
                                                                                : std::string(error ? error : "?");
        sqlite3_free(error);
    }
    sqlite3_close(db);
    return r;
}

}  // namespace testsupport
