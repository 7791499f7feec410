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
#include <exception>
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
    // the writer was left, now or before). A template: a page runs a few steps
    // per row, and a step held in a std::function may cost an allocation.
    template <class Accion>
    bool paso(Accion&& accion);
    // One output operation: the text and CR LF.
    void linea(std::string_view texto);
    // Writes the closing line and closes the file.
    void termina(std::string_view ultimaLinea);

    bool abandonado() const { return abandonado_; }
    // The page in memory (UTF-8, lines ended by CR LF) when no path was given.
    const std::string& texto() const { return memoria_; }

private:
    enum class TrasFallo { Completo, Reintenta, Fallido };
    // Asks the operator about a step that raised e and does what he answered
    // to the frame (closing the file when the writer is left).
    TrasFallo trasFallo(const std::exception& e);

    std::string ruta_;
    std::optional<vbrt::TextFile> archivo_;
    std::string memoria_;
    bool abandonado_ = false;
};

template <class Accion>
bool MarcoPagina::paso(Accion&& accion) {
    while (!abandonado_) {
        try {
            accion();
            return true;
        } catch (const std::exception& e) {
            switch (trasFallo(e)) {
                case TrasFallo::Completo: return true;
                case TrasFallo::Reintenta: continue;
                case TrasFallo::Fallido: return false;
            }
        }
    }
    return false;
}

}  // namespace viewers
