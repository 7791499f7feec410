/*
 * Answers questions about the machine and the user for ClsSistema from Qt, the user database and
 * the environment. It opens documents by resolving a path, checking that it exists, and handing it
 * to vbrt::openDocument.
 */
#include "platform/components/sistema.h"

#include <pwd.h>
#include <unistd.h>

#include <QString>
#include <QSysInfo>

#include "platform/runtime/files.h"
#include "platform/runtime/process.h"
#include "platform/runtime/system_text.h"
#include "platform/runtime/text.h"

namespace Zentrax2 {

std::string ClsSistema::NombreEquipo() const {
    std::string name = QSysInfo::machineHostName().toStdString();
    // Only the part before the first dot is kept: "caja1.local" becomes "caja1".
    if (auto dot = name.find('.'); dot != std::string::npos) name.resize(dot);
    return name;
}

// The user database entry of the effective user wins. When that entry is missing or empty, USER is
// read, and then LOGNAME.
std::string ClsSistema::NombreUsuarioSistema() const {
    if (const passwd* pw = getpwuid(geteuid()); pw && pw->pw_name && *pw->pw_name)
        return vbrt::fromSystemText(pw->pw_name);
    std::string user = vbrt::environText("USER");
    return user.empty() ? vbrt::environText("LOGNAME") : user;
}

std::string ClsSistema::CarpetaTemporal() const { return vbrt::tempDir(); }

int32_t ClsSistema::AbreArchivo(int64_t /*ventana*/, std::string_view /*operacion*/,
                                std::string_view archivo, std::string_view /*parametros*/,
                                std::string_view carpeta, int /*modo*/) const {
    std::string path = vbrt::trim(archivo);
    // Only a pair of quotes around the whole path is removed; a lone quote character stays.
    if (path.size() >= 2 && path.front() == '"' && path.back() == '"') path = path.substr(1, path.size() - 2);
    if (path.empty()) return 2;
    // A path starting with either separator counts as absolute. So "informe.pdf" with carpeta
    // "/tmp/x" becomes "/tmp/x/informe.pdf", while "/tmp/y.pdf" ignores carpeta.
    const bool relative = path.front() != '/' && path.front() != '\\';
    if (relative && !carpeta.empty()) {
        std::string folder(carpeta);
        if (folder.back() != '/' && folder.back() != '\\') folder += '/';
        path = folder + path;
    }
    path = vbrt::resolvePath(path);
    // A missing file returns 2 before any open is tried.
    if (!vbrt::fileExists(path)) return 2;
    return vbrt::openDocument(path) ? 33 : 31;
}

}  // namespace Zentrax2
