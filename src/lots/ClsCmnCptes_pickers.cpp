// The launchers of the lot and serial picker and the lot and position picker:
// members of ClsCmnCptes that fill the picker's variables, show it (or accept
// its proposal at once), copy its results back into the caller's variables
// and release the picker, so that every launch starts from a fresh form.
#include "data/DB_Dll.h"
#include "lots/FrmCargaLotesySeries.h"
#include "lots/FrmLoteyPosicion.h"
#include "platform/components/shared.h"
#include "platform/components/utilidades.h"
#include "platform/runtime/errors.h"
#include "platform/runtime/text.h"
#include "platform/ui/grid.h"
#include "startup/ModGlobal_config.h"
#include "vouchergrids/ClsCmnCptes.h"

namespace {

// Keeps the pointer, not a copy; every caller here passes a string literal. Whatever
// TratamientoErrores answers is what runSteps acts on for the failed step.
vbrt::ErrorPolicy informa(const char* rutina) {
    return [rutina](const vbrt::Error& e) {
        return vbrt::Answer(gDB().TratamientoErrores(e, 18, std::string(rutina)));
    };
}

}  // namespace

void ClsCmnCptes::PideSerieLote(const std::string& Articulo, double Cantidad, const std::string& SerieAnt,
                                const std::string& LoteAnt, std::string& SerieNvo, std::string& LoteNvo, bool Serie,
                                bool Lote, bool Talle) {
    // A zero quantity clears both results without opening the picker; a negative one still opens
    // it.
    if (Cantidad == 0) {
        SerieNvo.clear();
        LoteNvo.clear();
        return;
    }
    vbrt::runSteps(
        {
            [&] {
                // Every variable is set before CargaDatos, which reads the mode flags for the
                // caption and grid and the earlier lists to fill the rows.
                auto& f = FrmCargaLotesySeriesForm();
                f.Cantidad = Cantidad;
                f.EsSerie = Serie;
                f.EsLote = Lote;
                f.EsTalle = Talle;
                f.Articulo = Articulo;
                f.SeriesAnteriores = SerieAnt;
                f.LotesAnteriores = LoteAnt;
            },
            [&] { FrmCargaLotesySeriesForm().CargaDatos(); },
            [&] { FrmCargaLotesySeriesForm().lblArticulo.setCaption(Articulo); },
            [&] { FrmCargaLotesySeriesForm().Show(ui::vbModal); },
            [&] {
                // Accepting writes either Series or Lotes and clears the other, so at most one of
                // these comes back with text.
                SerieNvo = vbrt::trim(FrmCargaLotesySeriesForm().Series);
                LoteNvo = vbrt::trim(FrmCargaLotesySeriesForm().Lotes);
            },
        },
        informa("PideSerieLote"));
    // The form is unloaded and destroyed even when a step was left, so the next launch starts with
    // no leftover lists or flags.
    LiberaFrmCargaLotesySeries();
}

void ClsCmnCptes::PideSerieLote_Salidas(ui::MSFlexGrid* Grilla, const std::string& Articulo,
                                        const std::string& Descripcion, double& Cantidad,
                                        const std::string& SeriesLoteAnt, const std::string& CantidadANT,
                                        std::string& SeriesLoteNvo, std::string& CantidadesNvo, bool Lote, bool Serie,
                                        bool Talle, std::string* Deposito, bool MostrarForm) {
    std::string propio;
    // Without a caller's depot a local string stands in, so the steps below treat both cases
    // alike; a default found then is not returned.
    std::string& deposito = Deposito ? *Deposito : propio;
    vbrt::runSteps(
        {
            [&] {
                std::string aux;
                // Only an empty depot takes the configured default; this runs before the quantity
                // check, so even a zero-quantity call fills the caller's depot.
                if (deposito.empty()) deposito = ModGlobal::Cfg("DepositoDefault", aux);
            },
        },
        informa("PideSerieLote_Salidas"));
    // Unlike PideSerieLote, zero leaves both output lists as they were; a negative quantity goes
    // on to the picker.
    if (Cantidad == 0) return;
    vbrt::runSteps(
        {
            [&] {
                auto& f = FrmCargaLotesySeriesForm();
                f.Cantidad = Cantidad;
                f.Articulo = Articulo;
                f.EsConsultaDeSerieLote = true;
                f.EsLote = Lote;
                f.EsSerie = Serie;
                f.EsTalle = Talle;
                f.Deposito = Zentrax2::gUtil().FormateaCodigo(vbrt::trim(deposito), 4);
                // In consultation mode Lotes carries the earlier pair list and Series the matching
                // quantities, the way VerificaAnteriores and acceptance read them.
                f.Lotes = SeriesLoteAnt;
                f.Series = CantidadANT;
            },
            [&] {
                std::string lotes, cantidades;
                // What the caller's grid already takes of this article, this line included, is
                // subtracted from the shown stock by VerificaExistenciasEnGrilla.
                CuentaLotesEnGrilla(Grilla, Articulo, lotes, cantidades);
                FrmCargaLotesySeriesForm().LotesExistentes = lotes;
                FrmCargaLotesySeriesForm().SeriesExistentes = cantidades;
            },
            [&] { FrmCargaLotesySeriesForm().CargaDatos(); },
            [&] { FrmCargaLotesySeriesForm().lblArticulo.setCaption(Articulo + " - " + Descripcion); },
            [&] { FrmCargaLotesySeriesForm().MostrarForm = MostrarForm; },
            [&] {
                auto& f = FrmCargaLotesySeriesForm();
                // Without the window the form is loaded and accept is pressed at once, taking the
                // loading proposal as it stands.
                if (MostrarForm) {
                    f.Show(ui::vbModal);
                } else {
                    ui::Load(f);
                    f.CmdAceptar_Click();
                }
            },
            [&] {
                // When acceptance refuses, Lotes and Series still hold what was passed in, and
                // that is what is copied back.
                auto& f = FrmCargaLotesySeriesForm();
                SeriesLoteNvo = f.Lotes;
                CantidadesNvo = f.Series;
                // Read back so any change made to the picker's quantity during acceptance reaches
                // the caller.
                Cantidad = f.Cantidad;
            },
        },
        informa("PideSerieLote_Salidas"));
    LiberaFrmCargaLotesySeries();
}

void ClsCmnCptes::CuentaLotesEnGrilla(ui::MSFlexGrid* Grilla, const std::string& Articulo, std::string& LotesEnGrid,
                                      std::string& CantidadesEnGrid) {
    LotesEnGrid.clear();
    CantidadesEnGrid.clear();
    // A missing grid gives two empty lists.
    if (!Grilla) return;
    // Each list joins the next without its opening bar, so the whole is one list.
    const auto agrega = [](std::string& a, const std::string& lista) {
        if (lista.empty()) return;
        // Example: "|A|B|" then "|C|" gives "|A|B|C|"; an empty list adds nothing.
        a += a.empty() ? lista : lista.substr(1);
    };
    // Row 0 is the header; column 0 is matched case-blind, and columns 21 and 22 hold each row's
    // pair and quantity lists.
    for (int32_t fila = 1; fila < Grilla->Rows(); ++fila) {
        if (!vbrt::equalsText(Grilla->TextMatrix(fila, 0), Articulo)) continue;
        agrega(LotesEnGrid, Grilla->TextMatrix(fila, 21));
        agrega(CantidadesEnGrid, Grilla->TextMatrix(fila, 22));
    }
}

void ClsCmnCptes::PidePosicionLote(const std::string& Articulo, const std::string& IdUnidad, double Cantidad,
                                   const std::string& Deposito, const std::string& PosicionAnt,
                                   const std::string& LoteAnt, std::string& PosicionNVO, std::string& LoteNvo,
                                   bool Posicion, bool Lote) {
    // Nothing to spread: no quantity, or a negative one (a return), for which
    // the picker's proposal and checks do not hold.
    if (Cantidad <= 0) {
        PosicionNVO.clear();
        LoteNvo.clear();
        return;
    }
    vbrt::runSteps(
        {
            [&] {
                auto& f = FrmLoteyPosicionForm();
                f.Cantidad1 = Cantidad;
                // Consultation mode is chosen when either earlier list has text.
                f.EsConsultaDePosicionLote = !PosicionAnt.empty() || !LoteAnt.empty();
                f.EsPosicion = Posicion;
                f.EsLote = Lote;
                f.IUNIDAD = IdUnidad;
                f.Articulo = Articulo;
                f.Deposito = Deposito;
                f.PosicionesAnteriores = PosicionAnt;
                f.LotesAnteriores = LoteAnt;
            },
            [&] { FrmLoteyPosicionForm().CargaDatos(); },
            [&] { FrmLoteyPosicionForm().lblArticulo.setCaption(Articulo); },
            [&] { FrmLoteyPosicionForm().Show(ui::vbModal); },
            [&] {
                // Results are trimmed.
                PosicionNVO = vbrt::trim(FrmLoteyPosicionForm().Posiciones);
                LoteNvo = vbrt::trim(FrmLoteyPosicionForm().Lotes);
            },
        },
        informa("PidePosicionLote"));
    // Released unconditionally so every launch gets a fresh form.
    LiberaFrmLoteyPosicion();
}
