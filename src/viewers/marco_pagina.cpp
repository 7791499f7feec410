// The page-writer frame (see marco_pagina.h).
#include "viewers/marco_pagina.h"

#include "platform/components/shared.h"
#include "platform/components/utilidades.h"
#include "platform/runtime/errors.h"
#include "platform/runtime/files.h"
#include "platform/runtime/text.h"

namespace viewers {

namespace {
constexpr const char* kRutina = "Generar";

}  // namespace

MarcoPagina::MarcoPagina(std::string ruta) : ruta_(std::move(ruta)) {}

void MarcoPagina::escribe() {
    // escribiendo_ stays true while the file is being written, so trasFallo can tell a failed
    // write from other failures. escrito_ is set only after the write has returned.
    escribiendo_ = true;
    vbrt::writeWholeFile(ruta_, vbrt::toAnsi(memoria_));
    escribiendo_ = false;
    escrito_ = true;
}

MarcoPagina::TrasFallo MarcoPagina::trasFallo(const std::exception& e) {
    const vbrt::Error error = vbrt::asError(e);
    // An error numbered 0 counts as no failure at all.
    if (error.number == 0) return TrasFallo::Completo;
    const int16_t respuesta = Zentrax2::gUtil().DialogoError(error, kRutina);
    if (respuesta == static_cast<int16_t>(vbrt::Answer::Retry)) return TrasFallo::Reintenta;
    const bool escribiendo = escribiendo_;
    escribiendo_ = false;
    // Ignore carries on without abandoning the page when the file exists or the page lives only in
    // memory.
    if (respuesta == static_cast<int16_t>(vbrt::Answer::Ignore) && (creado_ || ruta_.empty())) return TrasFallo::Fallido;
    abandonado_ = true;
    // The page as far as it was made; a write that just failed is not tried
    // again unasked.
    if (creado_ && !escribiendo) {
        // Retries the write for as long as the user answers Retry; any other answer leaves the
        // file as it is.
        while (true) {
            try {
                escribe();
                break;
            } catch (const std::exception& otro) {
                escribiendo_ = false;
                if (Zentrax2::gUtil().DialogoError(vbrt::asError(otro), kRutina) !=
                    static_cast<int16_t>(vbrt::Answer::Retry))
                    break;
            }
        }
    }
    return TrasFallo::Fallido;
}

void MarcoPagina::abre(std::string_view prologo) {
    if (!ruta_.empty()) {
        if (!paso([&] {
                // Creating the empty file first makes a bad path fail before any line is built.
                vbrt::TextFile::openOutput(ruta_).close();
                creado_ = true;
            }))
            return;
    }
    linea(prologo);
}

void MarcoPagina::linea(std::string_view texto) {
    paso([&] {
        memoria_.append(texto);
        memoria_ += "\r\n";
    });
}

void MarcoPagina::termina(std::string_view ultimaLinea) {
    linea(ultimaLinea);
    // Writes only once, and only when abre created the file.
    if (creado_ && !escrito_) paso([&] { escribe(); });
}

}  // namespace viewers
