// The column-widths file of the list lookup form, CONSULTASLEN.vlm: one line
// per table, "table","w1|w2|...|" with the widths in twips. The file is shared
// with the suite's other programs, which may write it with either decimal
// separator; both read back. It is looked for in the data folder first, then
// in the program's folder, without regard to case; a rewrite (only when
// GrabarCfg is set) goes to the data folder and writes whole twips.
#include "lookup/Lib_FrmCons3.h"

#include <cmath>

#include "lookup/lookup_detail.h"
#include "platform/components/shared.h"
#include "platform/components/utilidades.h"
#include "platform/runtime/files.h"
#include "platform/runtime/numbers.h"
#include "platform/runtime/text.h"

namespace {

constexpr const char* kArchivo = "CONSULTASLEN.vlm";
constexpr const char* kAuxiliar = "CONSULTASLEN.AUX";

// The widths file to read: the data folder's, else the program folder's; "" when neither exists.
std::string archivoAnchos() {
    const std::string datos = vbrt::dataFile(kArchivo);
    if (vbrt::fileExists(datos)) return datos;
    const std::string programa = vbrt::appFile(kArchivo);
    if (vbrt::fileExists(programa)) return programa;
    return {};
}

}  // namespace

void Lib_FrmCons3::LeerAnchos() {
    const std::string ruta = archivoAnchos();
    if (ruta.empty()) return;
    if (vbrt::equalsText(mTabla, "Stk_ma_articulos")) mTabla = "VT_MA_ARTICULOS";
    try {
        vbrt::TextFile archivo = vbrt::TextFile::openInput(ruta);
        auto& util = Zentrax2::gUtil();
        auto& columnas = ListView1.ColumnHeaders();
        while (!archivo.eof()) {
            const std::vector<std::string> campos = archivo.inputFields();
            if (campos.empty() || !vbrt::equalsText(campos[0], mTabla)) continue;
            std::string anchos = campos.size() > 1 ? campos[1] : std::string();
            for (int k = 1; k <= columnas.Count(); ++k) {
                const long p = vbrt::inStr(anchos, "|");
                if (p == 0) vbrt::raise(5);
                const int w = int(std::lround(util.TextoAMoneda(vbrt::left(anchos, p - 1)).toDouble()));
                if (w < 0) vbrt::raise(380);
                columnas(k).setWidth(w);
                if (CmbSearch.exists(k - 1)) {
                    CmbSearch(k - 1).setLeft(columnas(k).Left());
                    CmbSearch(k - 1).setWidth(w);
                }
                anchos = vbrt::mid(anchos, p + 1);
            }
        }
    } catch (const vbrt::Error&) {
        // A damaged line ends the reading; the columns set so far keep their widths.
    }
}

void Lib_FrmCons3::GrabarAnchos() {
    if (!GrabarCfg) return;
    const std::string origen = archivoAnchos();
    const std::string destino = vbrt::dataFile(kArchivo);
    const std::string auxiliar = vbrt::dataFile(kAuxiliar);
    vbrt::TextFile nuevo = vbrt::TextFile::openOutput(auxiliar);
    if (!origen.empty()) {
        vbrt::TextFile viejo = vbrt::TextFile::openInput(origen);
        while (!viejo.eof()) {
            std::vector<std::string> campos = viejo.inputFields();
            if (campos.empty() || vbrt::equalsText(campos[0], mTabla)) continue;
            campos.resize(2);
            nuevo.writeFields(campos);
        }
        viejo.close();
    }
    std::string anchos;
    auto& columnas = ListView1.ColumnHeaders();
    for (int k = 1; k <= columnas.Count(); ++k) anchos += std::to_string(columnas(k).Width()) + "|";
    nuevo.writeFields({mTabla, anchos});
    nuevo.close();
    if (vbrt::fileExists(destino)) vbrt::killFile(destino);
    vbrt::renameFile(auxiliar, destino);
}

void Lib_FrmCons3::Form_Unload(int&) {
    UsarUDBC = false;
    try {
        GrabarAnchos();
    } catch (const vbrt::Error& e) {
        ui::MsgBox(e.description, ui::vbCritical, "Aviso al Operador");
    }
    lookup_detail::intenta([&] { ListView1.ListItems().Clear(); });
}
