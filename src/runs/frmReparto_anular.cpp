// frmReparto: annulling the saved run on show (the key "BORRAR" after its
// question; the save's annul branch calls AnularReparto).
//
// Every link is undone in a batch of its own, the closing mark of the run row
// in a last one; a refused batch stops the annulment, so the run is never
// marked annulled while a link of it stands. Only what a run's save issued is
// removed: the voucher's stock rows marked with a run as their origin and,
// when it has such rows, its inputs rows ("PE") and the stock entry lines
// marked with a run. Rows the voucher had before it joined a run stay, and so
// do the unmarked rows of runs saved by the suite's earlier program.
#include "data/DB_Dll.h"
#include "platform/runtime/text.h"
#include "runform/frmReparto.h"
#include "startup/ModGlobal.h"

namespace {

std::string texto(const vbrt::Variant& v) { return v.isNull() ? std::string() : vbrt::cstr(v); }
std::string q(const std::string& v) { return vbrt::cstr(gDB().SQLValue(v)); }

// A voucher type as the accounting entries keep it: right-aligned in 4.
std::string tipo4(const std::string& tc) {
    const std::string t = vbrt::trim(tc);
    return t.size() >= 4 ? t.substr(0, 4) : std::string(4 - t.size(), ' ') + t;
}

// The statements that undo one link: entry lines and inputs rows while the
// run-marked stock rows still show the run issued the voucher, then those
// rows, the voucher's state and the link.
std::vector<std::string> deshaceVinculo(const std::string& tc, const std::string& id, const std::string& compl_,
                                        const std::string& idVinculo) {
    const std::string cpte = " WHERE TC=" + q(tc) + " AND IDCOMPROBANTE=" + q(id) + " AND IDCOMPLEMENTO=" + compl_;
    const std::string marcadas = "EXISTS (SELECT 1 FROM V_MV_STOCK" + cpte + " AND TC_ORIGEN='VJ')";
    const std::string idt = vbrt::trim(id);
    return {
        " DELETE FROM MV_ASIENTOS WHERE TC=" + q(tipo4(tc)) + " AND SUCURSAL=" + q(vbrt::left(idt, 4)) +
            " AND NUMERO=" + q(vbrt::midClamped(idt, 5, 8)) + " AND LETRA=" + q(vbrt::midClamped(idt, 13, 1)) +
            " AND TC_ORIGEN='  VJ' AND " + marcadas,
        " DELETE FROM V_MV_STOCK WHERE TC='PE' AND TC_ORIGEN=" + q(vbrt::trim(tc)) + " AND IDCOMPROBANTE_ORIGEN=" +
            q(id) + " AND " + marcadas,
        " DELETE FROM V_MV_STOCK" + cpte + " AND TC_ORIGEN='VJ'",
        " UPDATE V_MV_CPTE SET IDREPARTO = -1" + cpte,
        " DELETE FROM MV_APLICACION WHERE ID=" + idVinculo,
    };
}

bool ejecutaLote(const std::vector<std::string>& sentencias) {
    ModGlobal::ScriptSQL lote;
    lote.redim(0, int32_t(sentencias.size()) - 1);
    for (size_t i = 0; i < sentencias.size(); ++i) lote[long(i)] = "\r" + sentencias[i];
    bool huboError = false;
    int32_t nro = 0;
    std::string ejecutado, mensaje;
    ModGlobal::GActualizarDatoScript(lote, huboError, nro, false, false, ejecutado, mensaje, true);
    return !huboError;
}

}  // namespace

bool frmReparto::AnularReparto() {
    const std::string id = IdReparto();
    struct Vinculo {
        std::string tc, cpte, compl_, id;
    };
    std::vector<Vinculo> vinculos;
    ado::RecordsetPtr rs;
    gDB().AbrirRecordset("Select * from MV_APLICACION where tc = 'VJ'  and idcomprobante = " + q(id), rs);
    if (rs) {
        while (!rs->Eof()) {
            std::string c = vbrt::trim(texto(rs->Fields("IDCOMPLEMENTO_ORIGEN").Value()));
            if (c.empty() || c.find_first_not_of("0123456789") != std::string::npos) c = "0";
            vinculos.push_back({texto(rs->Fields("TCO_ORIGEN").Value()),
                                texto(rs->Fields("IDCOMPROBANTE_ORIGEN").Value()), c,
                                texto(rs->Fields("ID").Value())});
            rs->MoveNext();
        }
        gDB().CierraRecordset(rs);
    }
    for (size_t i = 0; i < vinculos.size(); ++i) {
        ModGlobal::DibujaProgreso(PicMsg, double(i + 1) * 100.0 / double(vinculos.size()), 0x0000FF,
                                  "Actualizando Datos... Espere por favor... ");
        const auto& v = vinculos[i];
        if (!ejecutaLote(deshaceVinculo(v.tc, v.cpte, v.compl_, v.id))) {
            mError = true;
            return false;
        }
    }
    if (!ejecutaLote({" UPDATE mv_VIAJES SET ANULADO=1 WHERE TC='VJ' AND IDCOMPROBANTE=" + q(id)})) {
        mError = true;
        return false;
    }
    // The header must not keep the annulled run's number for the next save.
    AsignarNumeroComprobante();
    return true;
}
