// frmReparto: the columns of the two voucher lists, the package count of one
// voucher, and the per-seller export of voucher lines (DETALLE.TXT: records
// of 60 bytes in Windows-1252, which the suite's other programs read from the
// folder the key KOVI_Vdor_<seller> names).
#include "data/DB_Dll.h"
#include "platform/components/shared.h"
#include "platform/components/utilidades.h"
#include "platform/db/ado_constants.h"
#include "platform/runtime/files.h"
#include "platform/runtime/process.h"
#include "platform/runtime/text.h"
#include "runform/frmReparto.h"
#include "startup/ModGlobal.h"

namespace {

std::string campo(const ado::RecordsetPtr& rs, const char* nombre) {
    return vbrt::cstr(Zentrax2::gUtil().ValorCampo(rs->Fields(nombre).Value()));
}

// The condition of one voucher's lines; the values quoted, quotes doubled.
std::string lineasDe(const std::string& TC, const std::string& IdComprobante) {
    // The condition begins with " where", so callers append it directly after the view's name.
    auto& db = gDB();
    return " where tc = " + vbrt::cstr(db.SQLValue(TC)) + " and idcomprobante = " +
           vbrt::cstr(db.SQLValue(IdComprobante));
}

// The seller's export folder, ending in a separator. Without the key (or with
// it empty) the files go to the program's data folder.
std::string carpetaVendedor(const std::string& Vendedor) {
    // The seller is trimmed before the key is built, so " 12" and "12" read the same key.
    std::string carpeta = ModGlobal::Cfg("KOVI_Vdor_" + vbrt::trim(Vendedor));
    if (vbrt::trim(carpeta).empty()) carpeta = vbrt::dataDir();
    return Zentrax2::gUtil().NormalizaCarpeta(carpeta);
}

}  // namespace

void frmReparto::Encolumnar(ui::ListView& lv) {
    lv.ListItems().Clear();
    // While mModif is set, rows carry no ticks.
    lv.setCheckboxes(!mModif);
    auto& c = lv.ColumnHeaders();
    c.Clear();
    // Each column is as wide as that many 'X' in the form's font, and 0 gives a hidden column.
    // With mModif the two origin columns come before TOTAL, so TOTAL is sub-item 16 instead of 14.
    auto ancho = [this](int letras) { return letras == 0 ? 0 : TextWidth(std::string(letras, 'X')); };
    c.Add("", ancho(3));
    c.Add("TC  ", ancho(8));
    c.Add("Nº Comprobante", ancho(14));
    c.Add("Fecha", ancho(10));
    c.Add("Cuenta", ancho(10));
    c.Add("Razon Social", ancho(18));
    c.Add("Cantidad", 0);
    c.Add("Domicilio", ancho(15));
    c.Add("Localidad", ancho(15));
    c.Add("Zona", ancho(15));
    c.Add("Vendedor", ancho(5));
    c.Add("Fecha Entrega", ancho(18));
    c.Add("Deposito", ancho(10));
    c.Add("DESTINO", ancho(10));
    if (mModif) {
        c.Add("TC_ORIGEN", ancho(8));
        c.Add("CPTE ORIGEN", ancho(14));
    }
    c.Add("TOTAL", ancho(10));
}

int32_t frmReparto::TotalBultos(const std::string& TC, const std::string& IdComprobante) {
    auto& util = Zentrax2::gUtil();
    ado::RecordsetPtr rs;
    gDB().AbrirRecordset("Select sum(Cantidad) as Cantidad from V_mv_CpteInsumos" + lineasDe(TC, IdComprobante), rs,
                         nullptr, ado::adOpenForwardOnly, ado::adLockReadOnly);
    int32_t total = 0;
    // With no open recordset or no row, the total stays 0. Otherwise the summed quantity is
    // rounded to a whole count; for example, 3.4 packages gives 3.
    if (rs && rs->State() == ado::adStateOpen && !rs->Eof())
        total = static_cast<int32_t>(util.TextoAMoneda(campo(rs, "Cantidad")).round(0).toDouble());
    gDB().CierraRecordset(rs);
    return total;
}

std::string frmReparto::NombreArchivo(const std::string& Vendedor) { return carpetaVendedor(Vendedor) + "CLIENTES.TXT"; }

std::string frmReparto::NombreArchivoDet(const std::string& Vendedor) {
    return carpetaVendedor(Vendedor) + "DETALLE.TXT";
}

void frmReparto::GeneraDetalle(const std::string& TC, const std::string& IdComprobante, const std::string& Vdor) {
    constexpr std::size_t kLargo = 60;
    vbrt::RandomFile archivo(NombreArchivoDet(Vdor), kLargo);
    // The offsets are contiguous and together fill the record exactly: 0+4, 4+13, 17+15, 32+20,
    // 52+6 and 58+2 make 60.
    vbrt::FixedRecord registro({{"TC", 0, 4},
                                {"IdComprobante", 4, 13},
                                {"IdArticulo", 17, 15},
                                {"Descripcion", 32, 20},
                                {"Cantidad", 52, 6},
                                {"FinLinea", 58, 2}},
                               kLargo);
    ado::RecordsetPtr rs;
    gDB().AbrirRecordset("Select * from V_mv_CpteInsumos" + lineasDe(TC, IdComprobante), rs, nullptr,
                         ado::adOpenForwardOnly, ado::adLockReadOnly);
    if (rs && rs->State() == ado::adStateOpen) {
        while (!rs->Eof()) {
            // One record buffer is reused for every line, with each field set again per row before
            // it is written.
            registro.setText("IdArticulo", vbrt::trim(campo(rs, "IdArticulo")));
            registro.setText("Descripcion", campo(rs, "Descripcion"));
            registro.setText("Cantidad", campo(rs, "Cantidad"));
            registro.setText("TC", campo(rs, "TC"));
            registro.setText("IdComprobante", campo(rs, "IdComprobante"));
            // Each 60-byte record ends in CR LF, so the file also reads as text lines.
            registro.setBytes("FinLinea", "\r\n");
            // The record number is the file's length divided by 60, plus 1, so each line is
            // appended after those already there. For example, a 120-byte file holds 2 records and
            // the new line becomes record 3, which keeps lines from earlier vouchers or calls.
            archivo.put(static_cast<long>(archivo.lof() / static_cast<int64_t>(kLargo)) + 1, registro.bytes());
            rs->MoveNext();
        }
    }
    // The recordset is closed even when it never opened or held no lines, and the file is then
    // closed.
    gDB().CierraRecordset(rs);
    archivo.close();
}
