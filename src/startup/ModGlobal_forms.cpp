#include "startup/ModGlobal_forms.h"

#include "startup/ModGlobal_startup.h"

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>

#include "data/DB_Dll.h"
#include "platform/components/zentrax2.h"
#include "platform/runtime/files.h"
#include "platform/runtime/format.h"
#include "platform/runtime/process.h"
#include "platform/runtime/text.h"
#include "platform/runtime/version.h"
#include "platform/ui/buttonbar.h"
#include "platform/ui/form.h"
#include "platform/ui/frame.h"
#include "platform/ui/statusbar.h"

namespace ModGlobal {

namespace {

// Runs one step of a routine that passes over its errors.
void paso(const std::function<void()>& f) {
    try {
        f();
    } catch (const vbrt::Error&) {
    }
}

// A till code as the till table keeps them: one to four digits.
bool codigoDeCajaValido(const std::string& caja) {
    const std::string t = vbrt::trim(caja);
    if (t.empty() || t.size() > 4) return false;
    for (char c : t)
        if (c < '0' || c > '9') return false;
    return true;
}

}  // namespace

void DecoraForm(ui::Form& form) {
    // The program's own icon first; the icon file of the current folder only
    // when the form still has none.
    paso([&] {
        const std::string propio = vbrt::appFile("velmora.ico");
        if (vbrt::fileExists(propio)) form.setIcon(propio);
    });
    paso([&] {
        if (form.Icon().empty() && vbrt::fileExists("velmora.ico")) form.setIcon(vbrt::resolvePath("velmora.ico"));
    });
    if (vbrt::equalsText(form.Name(), "FRMMDI")) return;
    for (const char* nombre : {"UtilVel1", "TBarRep1", "Util0011"}) {
        paso([&] {
            if (auto* barra = dynamic_cast<ui::UtilVel*>(form.control(nombre))) barra->setStyleBar(gFlatToolbars);
        });
    }
    vbrt::doEvents();
}

void ActualizaBarraEstado(ui::StatusBar& barra, const std::string& mensaje) {
    auto& paneles = barra.Panels();
    paso([&] { paneles("MENSAJE").setText(mensaje); });
    bool primeraVez = true;
    paso([&] { primeraVez = paneles("SERVER").Text().empty(); });
    if (!primeraVez) return;

    DB_Dll& db = gDB();
    paso([&] { paneles("SERVER").setText("Srv: " + db.gServidor); });
    paso([&] { paneles("USUARIO").setText("Uid: " + db.gUsuario); });
    paso([&] {
        paneles("BASEDEDATOS").setText("Db: " + db.gDBName);
        paneles("BASEDEDATOS").setToolTipText("Db: " + db.gDBName);
    });
    if (gCaja.empty()) gCaja = "1";

    std::string descripcion;
    paso([&] { descripcion = db.DatosTabla("@Admin_V_TA_Cajas", gCaja, "Descripcion", "IdCajas").textOrEmpty(); });
    // A missing till is added only for a till code of digits and by an
    // administrator: an operator's command line cannot create tills past the
    // restricted view.
    if (vbrt::trim(descripcion).empty() && codigoDeCajaValido(gCaja) && db.gEsAdmin && db.gOpenFlag) {
        paso([&] {
            const std::string codigo = Zentrax2::gUtil().FormateaCodigo(vbrt::trim(gCaja), 4);
            db.EjecutaConsultaSQL("INSERT INTO @Admin_V_TA_Cajas (IDCAJAS,DESCRIPCION) VALUES(" +
                                  db.SQLValue(codigo).textOrEmpty() + "," +
                                  db.SQLValue("CAJA " + vbrt::trim(gCaja)).textOrEmpty() + ")");
        });
    }
    paso([&] {
        std::string leida;
        paso([&] { leida = db.DatosTabla("V_TA_Cajas", gCaja, "Descripcion", "IdCajas").textOrEmpty(); });
        paneles("CAJA").setText(gCaja + " " + leida);
    });
    paso([&] {
        const vbrt::Version v = vbrt::appVersion();
        paneles("VERSION").setText("V." + std::to_string(v.major) + "." + std::to_string(v.minor) + "." +
                                   std::to_string(v.revision));
    });
    for (const char* clave : {"SERVER", "USUARIO", "BASEDEDATOS", "CAJA"})
        paso([&] { paneles(clave).setToolTipText(paneles(clave).Text()); });
}

namespace {

// What DibujaProgreso last drew on a box: the picture is known only while the
// box's drawing stamp is the one it had right after (a box made later at the
// same address has another).
struct Progreso {
    uint64_t sello = 0;
    std::string etiqueta;
    double porcentaje = 0;
    int32_t color = 0;
    uint32_t fondo = 0, tinta = 0;
    double ancho = 0, alto = 0, altoCaja = 0;  // the caption's measures, the box's height
};
std::unordered_map<const ui::PictureBox*, Progreso> gProgreso;

}  // namespace

std::string EtiquetaProgreso(double porcentaje, const std::string& texto) {
    const std::string frase = vbrt::rtrim(texto);
    if (!(porcentaje >= 0)) return frase;
    // A share under a whole one is 0 reached, never a blank before the sign.
    const int alcanzado = porcentaje >= 100 ? 100 : static_cast<int>(porcentaje);
    return (frase.empty() ? std::string() : frase + " ") + std::to_string(alcanzado) + "%";
}

std::string ProgresoMostrado(const ui::PictureBox& caja) {
    const auto it = gProgreso.find(&caja);
    if (it == gProgreso.end() || it->second.sello == 0 || it->second.sello != caja.DrawingStamp()) return {};
    return it->second.etiqueta;
}

void DibujaProgreso(ui::PictureBox& caja, double porcentaje, int32_t color, const std::string& texto) {
    if (!caja.AutoRedraw()) caja.setAutoRedraw(true);
    caja.setScaleWidth(100);
    caja.setDrawMode(ui::vbNotXorPen);
    const std::string etiqueta = EtiquetaProgreso(porcentaje, texto);
    if (!(porcentaje >= 0)) porcentaje = 0;  // none known: no bar
    Progreso ahora;
    ahora.etiqueta = etiqueta;
    ahora.porcentaje = porcentaje;
    ahora.color = color;
    ahora.fondo = caja.BackColor();
    ahora.tinta = caja.ForeColor();
    ahora.ancho = caja.TextWidth(etiqueta);
    ahora.alto = caja.TextHeight(etiqueta);
    ahora.altoCaja = caja.ScaleHeight();
    if (gProgreso.size() > 16) gProgreso.clear();  // boxes long gone
    const Progreso& antes = gProgreso[&caja];
    // The same caption on a box nothing else drew on since, and a bar that only
    // grew: the caption stays as it is and only the stretch the bar grew by is
    // drawn. The not-XOR pen over that stretch gives exactly what clearing the
    // box and drawing it whole would.
    const bool sigue = antes.sello != 0 && antes.sello == caja.DrawingStamp() && antes.etiqueta == etiqueta &&
                       antes.color == color && antes.fondo == ahora.fondo && antes.tinta == ahora.tinta &&
                       antes.ancho == ahora.ancho && antes.alto == ahora.alto && antes.altoCaja == ahora.altoCaja &&
                       antes.porcentaje >= 0 && porcentaje >= antes.porcentaje;
    if (sigue) {
        if (porcentaje > antes.porcentaje) {
            caja.Line(antes.porcentaje, 0, porcentaje, caja.ScaleHeight(), static_cast<uint32_t>(color), true, true);
        } else {
            caja.setCurrentX(porcentaje);
            caja.setCurrentY(caja.ScaleHeight());
        }
    } else {
        caja.Cls();
        caja.setCurrentX(50 - ahora.ancho / 2);
        caja.setCurrentY((caja.ScaleHeight() - ahora.alto) / 2);
        caja.Print(etiqueta);
        caja.Line(0, 0, porcentaje, caja.ScaleHeight(), static_cast<uint32_t>(color), true, true);
    }
    caja.Refresh();
    ahora.sello = caja.DrawingStamp();
    gProgreso[&caja] = std::move(ahora);
}

}  // namespace ModGlobal
