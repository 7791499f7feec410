#pragma once
// A totals dialog filled as the calculator hands it over, on the fixtures'
// database: sale or purchase, a few figures, then loaded.
#include <string>

#include "platform/ui/answerer.h"
#include "startup/ModGlobal_config.h"
#include "totales_fixture.h"
#include "totals/FrmMvVentasTotales.h"
#include "totals/totales_texto.h"

// Reads the dialog's private state.
struct FrmMvVentasTotalesEstado {
    static bool Aceptando(const FrmMvVentasTotales& f) { return f.mAceptando; }
    static void setAceptando(FrmMvVentasTotales& f, bool v) { f.mAceptando = v; }
    static int Intentos(const FrmMvVentasTotales& f) { return f.mIntentosSinPago; }
    static vbrt::Currency SubServicios(const FrmMvVentasTotales& f) { return f.mSubServicios; }
    static const std::string& Anterior(const FrmMvVentasTotales& f, int i) { return f.mValorAnterior[i]; }
    static void RecalculaTodo(FrmMvVentasTotales& f) {
        f.mRecalculaIVA = f.mRecalculaIVARec = f.mRecalculaIVA2 = f.mRecalculaIVA3 = true;
    }
};

namespace totaltest {

// A chart of accounts whose bank chapter "1" is followed by 2 bank digits.
inline std::string ajustesBancos() {
    return clave("TituloBancos", "1") + clave("TITULOBANCOSDIFERIDO", "2") + clave("Digitos_Capitulo", "1") +
           clave("Digitos_SubCapitulo", "2") + clave("Digitos_Rubro", "2") + clave("Digitos_SubRubro", "2") +
           clave("Digitos_Cuenta", "2") + clave("Digitos_SubCuenta", "3");
}

inline std::string ajustesDialogo() {
    return ajustesBase() + ajustesBancos() + clave("MedioDePagoContado", "EF") + clave("SolapaArticulos", "REPUESTOS Y varios") +
           "INSERT INTO MA_CUENTAS (Codigo, Descripcion, CodigoOpcional, MedioDePago, TipoVista) VALUES "
           "('1110', 'Caja', 'EF', 'EF', '')\n";
}

class Dialogo : public Base {
public:
    explicit Dialogo(const std::string& filas = ajustesDialogo()) : Base(filas) {
        ModGlobal::gMaxDto = C(15);
        ModGlobal::gCondIvaEmpresa = 1;
        ModGlobal::gAceptaAutomatico = false;
    }
    ~Dialogo() { ModGlobal::gMaxDto = C(0); }

    // A sale of net 1000 taxed at 21 %, nothing else.
    static void venta(FrmMvVentasTotales& f) {
        f.pParcial = C(1000);
        f.pNetoGravado = C(1000);
        f.pNetoGravado1 = C(1000);
        f.pAlicIVA = "21";
        f.pImporteIVA = C(210);
        f.pRepuestosSinIVA = C(1000);
        f.pCondicionIVA = "1";
    }
    static ui::TextBox& campo(FrmMvVentasTotales& f, const char* c) {
        for (const auto& k : FrmMvVentasTotales::CamposTotales())
            if (vbrt::equalsText(k.campo, c)) return f.txtFields(k.indice);
        throw std::runtime_error(c);
    }
    // Types a text into a box and checks it as leaving it would.
    static void escribe(FrmMvVentasTotales& f, const char* c, const std::string& texto) {
        campo(f, c).setText(texto);
        f.CampoValida(campo(f, c));
    }
};

inline std::string monto(double d) { return totales::monto(C(d)); }

}  // namespace totaltest
