// The page-writer frame (see marco_pagina.h).
#include "viewers/marco_pagina.h"

#include "platform/components/shared.h"
#include "platform/components/utilidades.h"
#include "platform/runtime/errors.h"

namespace viewers {

namespace {
constexpr const char* kRutina = "Generar";

}  // namespace

MarcoPagina::MarcoPagina(std::string ruta) : ruta_(std::move(ruta)) {}

// A page left unfinished is closed without a word: its failure was told.
MarcoPagina::~MarcoPagina() = default;

MarcoPagina::TrasFallo MarcoPagina::trasFallo(const std::exception& e) {
    const vbrt::Error error = vbrt::asError(e);
    if (error.number == 0) return TrasFallo::Completo;
    const int16_t respuesta = Zentrax2::gUtil().DialogoError(error, kRutina);
    if (respuesta == static_cast<int16_t>(vbrt::Answer::Retry)) return TrasFallo::Reintenta;
    if (respuesta == static_cast<int16_t>(vbrt::Answer::Ignore) && (archivo_ || ruta_.empty())) return TrasFallo::Fallido;
    archivo_.reset();  // closed without a word: the failure was just told
    abandonado_ = true;
    return TrasFallo::Fallido;
}

void MarcoPagina::abre(std::string_view prologo) {
    if (!ruta_.empty()) {
        if (!paso([&] { archivo_.emplace(vbrt::TextFile::openOutput(ruta_)); })) return;
    }
    linea(prologo);
}

void MarcoPagina::linea(std::string_view texto) {
    paso([&] {
        if (ruta_.empty()) {
            memoria_.append(texto);
            memoria_ += "\r\n";
        } else {
            archivo_->print(texto);
        }
    });
}

void MarcoPagina::termina(std::string_view ultimaLinea) {
    linea(ultimaLinea);
    paso([&] {
        if (archivo_) archivo_->close();
        archivo_.reset();
    });
}

}  // namespace viewers
