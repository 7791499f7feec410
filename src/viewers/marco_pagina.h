#pragma once
// MarcoPagina: the frame every page writer follows. It opens the page file,
// writes one line per output operation (Windows-1252, CR LF) and runs each
// step of the writer under one error handler:
//
// - the operator is asked while the file is still open, through the shared
//   error dialog naming the routine "Generar";
// - Retry runs the failed step again, Ignore goes on with the next step, any
//   other answer closes the file and leaves the writer (every later step is
//   skipped); when the failed step was the opening of the file, Ignore leaves
//   too, since nothing could be written;
// - the caller then shows the page as far as it was written.
//
// With an empty path the lines are kept in memory instead (texto()), so a
// page can be built and compared without a file.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/runtime/files.h"

namespace viewers {

class MarcoPagina {
public:
    explicit MarcoPagina(std::string ruta);
    ~MarcoPagina();
    MarcoPagina(const MarcoPagina&) = delete;
    MarcoPagina& operator=(const MarcoPagina&) = delete;

    // Opens the page file and writes the prologue as its first line.
    void abre(std::string_view prologo);
    // Runs one step of the writer; false when it did not complete (ignored, or
    // the writer was left, now or before).
    bool paso(const std::function<void()>& accion);
    // One output operation: the text and CR LF.
    void linea(std::string_view texto);
    // Writes the closing line and closes the file.
    void termina(std::string_view ultimaLinea);

    bool abandonado() const { return abandonado_; }
    // The page in memory (UTF-8, lines ended by CR LF) when no path was given.
    const std::string& texto() const { return memoria_; }

private:
    std::string ruta_;
    std::optional<vbrt::TextFile> archivo_;
    std::string memoria_;
    bool abandonado_ = false;
};

}  // namespace viewers
