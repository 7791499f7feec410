#pragma once
// MarcoPagina: the frame every page writer follows. It creates the page file,
// keeps one line per output operation (CR LF) and, when the page ends, writes
// them to the file in one checked write (Windows-1252); it runs each step of
// the writer under one error handler:
//
// - the operator is asked through the shared error dialog naming the routine
//   "Generar";
// - Retry runs the failed step again, Ignore goes on with the next step, any
//   other answer leaves the writer (every later step is skipped) and writes
//   the page as far as it was made; when the failed step was the creation of
//   the file, Ignore leaves too, since nothing could be written;
// - the page's write is a step like the others: a disk with no room is told
//   ("Disco lleno", the folder named) and Retry writes the page again; a page
//   not written whole leaves no file, and escrito() says so: the caller then
//   shows nothing, never a page cut short.
//
// With an empty path the lines are kept in memory instead (texto()), so a
// page can be built and compared without a file.
#include <exception>
#include <string>
#include <string_view>

namespace viewers {

class MarcoPagina {
public:
    explicit MarcoPagina(std::string ruta);
    MarcoPagina(const MarcoPagina&) = delete;
    MarcoPagina& operator=(const MarcoPagina&) = delete;

    // Creates the page file (empty) and keeps the prologue as its first line.
    void abre(std::string_view prologo);
    // Runs one step of the writer; false when it did not complete (ignored, or
    // the writer was left, now or before). A template: a page runs a few steps
    // per row, and a step held in a std::function may cost an allocation.
    template <class Accion>
    bool paso(Accion&& accion);
    // One output operation: the text and CR LF.
    void linea(std::string_view texto);
    // Keeps the closing line and writes the page to its file.
    void termina(std::string_view ultimaLinea);

    bool abandonado() const { return abandonado_; }
    // The page's file holds the page whole (what was made of it).
    bool escrito() const { return escrito_; }
    // The page (UTF-8, lines ended by CR LF).
    const std::string& texto() const { return memoria_; }

private:
    enum class TrasFallo { Completo, Reintenta, Fallido };
    // Asks the operator about a step that raised e and does what he answered
    // to the frame (writing the page so far when the writer is left).
    TrasFallo trasFallo(const std::exception& e);
    void escribe();

    std::string ruta_;
    std::string memoria_;
    bool creado_ = false;     // the file was created
    bool escribiendo_ = false;
    bool escrito_ = false;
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
