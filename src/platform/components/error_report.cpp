/*
 * Builds the texts of an error report, writes its log and counts the operator's answers.
 * textoError, tituloError and lineaLogError assemble strings from an error, an optional routine
 * name and the answer code. agregaLineaLog and creaLog both go through abreLog, which opens the
 * file for appending and narrows its permissions. anotaRespuesta and alAnular share file-level
 * state: a counter of answers 3 and one action that is run on each of them.
 */
#include "platform/components/error_report.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <functional>

#include "platform/runtime/files.h"
#include "platform/runtime/format.h"
#include "platform/runtime/text.h"

namespace Zentrax2 {

// Example: number 5 with description "  Sin datos " gives "Ha ocurrido el Siguiente Error (5) Sin
// datos".
std::string textoError(const vbrt::Error& error) {
    return "Ha ocurrido el Siguiente Error (" + std::to_string(error.number) + ") " +
           vbrt::trim(error.description);
}

std::string parteRutina(const std::optional<std::string>& rutina) {
    return rutina ? " - " + *rutina : std::string();
}

std::string tituloError(const vbrt::Error& error, const std::optional<std::string>& rutina) {
    return error.source + parteRutina(rutina) + " Aviso al operador!!! ";
}

std::string palabraRespuesta(int respuesta) {
    switch (respuesta) {
        case 4: return "Reintentar";
        case 5: return "Ignorar";
        case 3: return "Abortar";
        case 2: return "Cancelar";
        case 6: return "Sí";
        case 7: return "No";
        default: return {};
    }
}

// The routine part is trimmed, so " - Carga" logs as "- Carga". Without a routine, "Rutina:" and
// "Mensaje" are left with two spaces between them.
std::string lineaLogError(vbrt::DateTime cuando, const std::optional<std::string>& rutina,
                          const std::string& texto, int respuesta) {
    return vbrt::format(cuando, "mm-dd-yyyy") + " " + vbrt::format(cuando, "hh:mm:ss") +
           " Rutina: " + vbrt::trim(parteRutina(rutina)) + " Mensaje " + vbrt::trim(texto) +
           " Respondió : " + palabraRespuesta(respuesta);
}

namespace {
// The log opened for appending, created owner-only; a log made before by other
// means (or by an older run) becomes private too. -1 when it cannot be opened.
int abreLog(const std::string& archivo) {
    const int fd = ::open(vbrt::resolvePath(archivo).c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return -1;
    struct stat st {};
    // Permissions are narrowed only for a file this user owns whose group or other bits are set. A
    // failing fstat leaves the mode as it is, and the descriptor is still returned.
    if (::fstat(fd, &st) == 0 && st.st_uid == ::geteuid() && (st.st_mode & 077) != 0) ::fchmod(fd, 0600);
    return fd;
}
}  // namespace

bool creaLog(const std::string& archivo) {
    const int fd = abreLog(archivo);
    return fd >= 0 && ::close(fd) == 0;
}

bool agregaLineaLog(const std::string& archivo, const std::string& linea) {
    const int fd = abreLog(archivo);
    if (fd < 0) return false;
    const std::string texto = vbrt::toAnsi(linea) + "\r\n";
    bool ok = true;
    // write may take only part of the text, so the loop resumes at the byte reached. An
    // interrupted call is retried, and a zero or failing write ends the loop as a failure.
    for (size_t hecho = 0; hecho < texto.size();) {
        const ssize_t n = ::write(fd, texto.data() + hecho, texto.size() - hecho);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            ok = false;
            break;
        }
        hecho += static_cast<size_t>(n);
    }
    // close runs even after a failed write, so the descriptor is released on every path, and
    // either failure makes the result false.
    return ::close(fd) == 0 && ok;
}

namespace {
std::atomic<long> gAnular{0};
std::function<void()> gAlAnular;
}  // namespace

void anotaRespuesta(int respuesta) {
    if (respuesta != 3) return;
    ++gAnular;
    if (gAlAnular) {
        // The action is copied before it runs, so an action that calls alAnular to replace or
        // clear itself does not destroy the function being executed.
        const auto accion = gAlAnular;
        accion();
    }
}

void alAnular(std::function<void()> accion) { gAlAnular = std::move(accion); }

long respuestasAnular() { return gAnular.load(); }

}  // namespace Zentrax2
