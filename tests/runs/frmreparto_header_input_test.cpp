// What the run header takes from the operator's keys and what the save then
// holds: each header box takes no longer a text than the run row's column
// holds (as the database's schema says), so a long seal or remark is cut as
// it is typed or pasted and the run saves, and a longer text the program set
// is refused by the save naming the field; a run date is stored as the date the server reads in it
// (day-first, one- and two-digit years by the 2049 cutoff) or refused as the
// server refuses it, and a refused save leaves every voucher as it was, its
// delivery date included.
#include <QApplication>
#include <QClipboard>
#include <QTest>

#include "platform/db/field_types.h"
#include "runs/run_operator.h"

namespace runformtest {
namespace {

class EntradaCabecera : public OperadorReparto {
protected:
    // A new run under the proposed number with its driver and vehicle, its
    // pending vouchers loaded, the first one ticked.
    frmReparto& armaReparto(std::string_view filas = {}) {
        frmReparto& f = arranca(filas, true);
        teclea(f, "NUMERO", f.Campo("NUMERO").Text());
        EXPECT_TRUE(f.mAlta);
        teclea(f, "VEHICULO", "AE321JK");
        teclea(f, "CHOFER", "1");
        EXPECT_GT(f.ListView1.ListItems().Count(), 0);
        for (int i = 1; i <= f.ListView1.ListItems().Count(); ++i) marca(f.ListView1, i, i == 1);
        return f;
    }

    // The ticked voucher (type and id).
    static std::pair<std::string, std::string> primero(frmReparto& f) {
        auto& fila = f.ListView1.ListItems()(1);
        return {vbrt::trim(fila.SubItems(1)), vbrt::trim(fila.SubItems(2))};
    }

    std::string donde(const std::pair<std::string, std::string>& c) {
        return " WHERE TC = '" + c.first + "' AND IDCOMPROBANTE = '" + c.second + "'";
    }

    // A date column as stored: a date in the stored form, anything else as it is.
    std::string fecha(const std::string& sql) {
        auto rs = db->connection()->Execute(sql);
        if (rs->Eof()) return "<none>";
        const vbrt::Variant v = rs->Fields(0).Value();
        if (v.isNull()) return "NULL";
        return v.type() == vbrt::Variant::Type::Date ? ado::storedDateText(vbrt::cdate(v)) : v.textOrEmpty();
    }

    // What a save writes: runs, links, vouchers on a run, delivery dates, the counter.
    std::string huella() {
        return valor("SELECT COUNT(*) FROM MV_VIAJES") + "|" + valor("SELECT COUNT(*) FROM MV_APLICACION") + "|" +
               valor("SELECT COUNT(*) FROM V_MV_CPTE WHERE IDREPARTO = -2") + "|" +
               valor("SELECT COUNT(*) FROM V_MV_CPTE WHERE fechaentcpte IS NOT NULL") + "|" +
               valor("SELECT COUNT(*) FROM V_MV_CPTE WHERE fechaentrega IS NOT NULL") + "|" +
               valor("SELECT X_ULTIMO_NRO FROM V_TA_CPTE WHERE CODIGO = '  VJ'");
    }
};

// Every box of the run header takes at most what its column of the run row
// holds; a box whose own limit is smaller keeps it.
TEST_F(EntradaCabecera, EachHeaderBoxTakesWhatItsColumnHolds) {
    frmReparto& f = armaReparto();
    const std::pair<const char*, int> largos[] = {
        {"SUCURSAL", 4},       {"NUMERO", 8},          {"LETRA", 1},           {"VEHICULO", 10}, {"CHOFER", 4},
        {"NOMBRE_CHOFER", 100}, {"PRECINTO", 50}, {"OBSERVACIONES", 250},  // the box's own 250 of 255
        {"Fecha", 10},                                                          // no text column: its own
    };
    for (const auto& [campo, largo] : largos) EXPECT_EQ(f.Campo(campo).MaxLength(), largo) << campo;
}

// A box of the header or of the search frame is told by the caption before
// it on its row, as the operator reads it.
TEST_F(EntradaCabecera, EachHeaderBoxIsToldByItsCaption) {
    frmReparto& f = armaReparto();
    const std::pair<const char*, const char*> rotulos[] = {
        {"SUCURSAL", "Numero"}, {"NUMERO", "Numero"},     {"LETRA", "Numero"},       {"Fecha", "Fecha Reparto"},
        {"CHOFER", "Chofer"},   {"NOMBRE_CHOFER", "Chofer"}, {"PRECINTO", "Precinto"}, {"VEHICULO", "Vehiculo"},
        {"OBSERVACIONES", "Observaciones"}, {"CHOFER_Desde", "Chofer"}, {"Fecha_Desde", "Fecha Comprometida"},
        {"Fecha_Hasta", "Hasta"}, {"Zona_Desde", "Zona"}, {"UNegocio", "U.Neg"},
    };
    for (const auto& [campo, rotulo] : rotulos) EXPECT_EQ(f.RotuloDe(f.Campo(campo)), rotulo) << campo;
}

// The limits come from the database: a run row with a narrower seal and
// remarks gives narrower boxes.
TEST_F(EntradaCabecera, TheLimitsAreTheDatabases) {
    frmReparto& f = armaReparto(R"(
DROP TABLE dbo.MV_VIAJES
GO
CREATE TABLE dbo.MV_VIAJES (ID int IDENTITY(1,1) NOT NULL, TC varchar(4) NOT NULL, IDCOMPROBANTE varchar(13) NOT NULL,
    SUCURSAL varchar(4) NULL, NUMERO varchar(8) NULL, LETRA varchar(1) NULL, fecha datetime NULL,
    vehiculo varchar(10) NULL, chofer varchar(4) NULL, Nombre_chofer varchar(100) NULL, Precinto varchar(30) NULL,
    Observaciones varchar(120) NULL, Total_kilos decimal(18,3) NULL, Total_bultos decimal(18,3) NULL,
    Total_m3 decimal(18,4) NULL, ANULADO bit NOT NULL DEFAULT (0), FECHA_FINALIZACION datetime NULL,
    CONSTRAINT PK_MV_VIAJES PRIMARY KEY CLUSTERED (ID), CONSTRAINT UQ_MV_VIAJES_CPTE UNIQUE (TC, IDCOMPROBANTE))
)");
    EXPECT_EQ(f.Campo("PRECINTO").MaxLength(), 30);
    EXPECT_EQ(f.Campo("OBSERVACIONES").MaxLength(), 120);
    EXPECT_EQ(f.Campo("NOMBRE_CHOFER").MaxLength(), 100);
}

// 55 characters typed into the seal: the box keeps the first 50, and F2
// saves the run with them, the ticked voucher on it.
TEST_F(EntradaCabecera, ALongSealIsCutAsItIsTypedAndTheRunSaves) {
    frmReparto& f = armaReparto();
    const auto cpte = primero(f);
    const std::string viaje = f.IdReparto();
    std::string precinto;
    for (int i = 0; precinto.size() < 55; ++i) precinto += std::to_string(i % 10);
    escribe(f.Campo("PRECINTO"), "PR" + precinto.substr(2));
    EXPECT_EQ(f.Campo("PRECINTO").Text(), ("PR" + precinto.substr(2)).substr(0, 50));
    sinImpresion();
    f2(f);
    EXPECT_TRUE(op.done()) << "the print options were offered";
    EXPECT_TRUE(mensajes().empty()) << mensajes()[0].prompt;
    EXPECT_EQ(valor("SELECT Precinto FROM MV_VIAJES WHERE IDCOMPROBANTE = '" + viaje + "'"),
              ("PR" + precinto.substr(2)).substr(0, 50));
    EXPECT_EQ(valor("SELECT IDREPARTO FROM V_MV_CPTE" + donde(cpte)), "-2");
    EXPECT_NE(valor("SELECT COALESCE(fechaentcpte, 'NULL') FROM V_MV_CPTE" + donde(cpte)), "NULL")
        << "the voucher on the run carries its delivery date";
}

// Remarks pasted with the clipboard (Ctrl+V) from a text of several lines:
// the one-line box takes them as one line, each line break and tab a blank, and F2
// saves that line; quotes, "%", ";" and "--" are kept as they were pasted.
TEST_F(EntradaCabecera, PastedRemarksAreSavedOnOneLine) {
    frmReparto& f = armaReparto();
    const std::string viaje = f.IdReparto();
    escribe(f.Campo("OBSERVACIONES"), "Ver: ");
    QApplication::clipboard()->setText(QString::fromUtf8("Portón 'B'\r\nfrente 50%;\nno -- tocar\tcon tab"));
    tecla(f.Campo("OBSERVACIONES"), Qt::Key_V, Qt::ControlModifier);
    const std::string pegado = "Ver: Portón 'B' frente 50%; no -- tocar con tab";
    EXPECT_EQ(f.Campo("OBSERVACIONES").Text(), pegado);
    sinImpresion();
    f2(f);
    EXPECT_TRUE(op.done()) << "the print options were offered";
    EXPECT_TRUE(mensajes().empty()) << mensajes()[0].prompt;
    EXPECT_EQ(valor("SELECT Observaciones FROM MV_VIAJES WHERE IDCOMPROBANTE = '" + viaje + "'"), pegado);
}

// A seal and remarks pasted (Ctrl+V) past what their columns hold, the
// remarks' line break first turned into a blank: each box keeps what fits
// its limit (50 and 250 characters), and F2 saves the run with them.
TEST_F(EntradaCabecera, TextsPastedPastTheLimitAreCutAndTheRunSaves) {
    frmReparto& f = armaReparto();
    const std::string viaje = f.IdReparto();
    auto letras = [](size_t n) {
        std::string t;
        for (size_t i = 0; i < n; ++i) t += static_cast<char>('A' + i % 26);
        return t;
    };
    struct Caso {
        const char* campo;
        const char* columna;
        std::string pegado, queda;
    };
    const Caso casos[] = {
        {"PRECINTO", "Precinto", letras(51), letras(50)},
        {"OBSERVACIONES", "Observaciones", "Ver:\r\n" + letras(300), ("Ver: " + letras(300)).substr(0, 250)},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.campo);
        auto& t = f.Campo(c.campo);
        escribe(t, "");
        QApplication::clipboard()->setText(QString::fromStdString(c.pegado));
        tecla(t, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(t.Text(), c.queda);
    }
    sinImpresion();
    f2(f);
    EXPECT_TRUE(op.done()) << "the print options were offered";
    EXPECT_TRUE(mensajes().empty()) << mensajes()[0].prompt;
    for (const Caso& c : casos)
        EXPECT_EQ(valor(std::string("SELECT ") + c.columna + " FROM MV_VIAJES WHERE IDCOMPROBANTE = '" + viaje + "'"),
                  c.queda);
}

// A text the program set longer than its column of the run row holds (the
// operator's input stops at the box's limit) reaches F2: the save tells the
// field by its caption, with the focus in it, and writes nothing; the ticked
// voucher stays pending. Trailing blanks do not count, as for the column.
TEST_F(EntradaCabecera, ATextTooLongForItsColumnIsRefusedNamingTheField) {
    frmReparto& f = armaReparto();
    const auto cpte = primero(f);
    const std::string antes = huella();
    struct Caso {
        const char* campo;
        std::string texto;
        const char* mensaje;
    };
    const Caso casos[] = {
        {"OBSERVACIONES", std::string(256, 'x'), "El campo Observaciones es demasiado largo, debe tener hasta 255 caracteres"},
        {"PRECINTO", std::string(51, 'x'), "El campo Precinto es demasiado largo, debe tener hasta 50 caracteres"},
        {"PRECINTO", std::string(50, 'x') + "y  ", "El campo Precinto es demasiado largo, debe tener hasta 50 caracteres"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto);
        auto& t = f.Campo(c.campo);
        const std::string tenia = t.Text();
        t.setText(c.texto);
        const size_t vistos = mensajes().size();
        op.answer(ui::vbOK);
        f2(f);
        ASSERT_EQ(mensajes().size(), vistos + 1);
        EXPECT_EQ(mensajes().back().prompt, c.mensaje);
        EXPECT_EQ(f.ActiveControl(), &t) << "the focus in the field";
        EXPECT_EQ(huella(), antes);
        EXPECT_EQ(valor("SELECT IDREPARTO FROM V_MV_CPTE" + donde(cpte)), "-1");
        EXPECT_FALSE(f.mGrabando);
        t.setText(tenia);
    }
    EXPECT_TRUE(op.done());
    // Trailing blanks past the column are no length of its.
    f.Campo("PRECINTO").setText(std::string(50, 'x') + "   ");
    sinImpresion();
    f2(f);
    EXPECT_TRUE(op.done()) << "the print options were offered";
    EXPECT_EQ(valor("SELECT IDREPARTO FROM V_MV_CPTE" + donde(cpte)), "-2");
}

// A run date with one-digit day, month and year is the date the server reads:
// 1/2/3 is the 1st of February 2003, for the run and for its voucher.
TEST_F(EntradaCabecera, AShortDateIsStoredAsTheServerReadsIt) {
    frmReparto& f = armaReparto();
    const auto cpte = primero(f);
    const std::string viaje = f.IdReparto();
    escribe(f.Campo("Fecha"), "1/2/3");
    sinImpresion();
    f2(f);
    EXPECT_TRUE(op.done()) << "the print options were offered";
    EXPECT_TRUE(mensajes().empty()) << mensajes()[0].prompt;
    EXPECT_EQ(fecha("SELECT fecha FROM MV_VIAJES WHERE IDCOMPROBANTE = '" + viaje + "'"), "2003-02-01 00:00:00.000");
    EXPECT_EQ(fecha("SELECT fechaentrega FROM V_MV_CPTE" + donde(cpte)), "2003-02-01 00:00:00.000");
}

// A run date the database would refuse (before 1753, a three-digit year) is
// refused by the form with its own message before anything is sent, as a day
// that does not exist is: no run is saved, and the ticked voucher stays
// pending without a delivery date.
TEST_F(EntradaCabecera, ADateTheServerRefusesSavesNothing) {
    frmReparto& f = armaReparto();
    const auto cpte = primero(f);
    const std::string antes = huella();
    struct Caso {
        const char* fecha;
        const char* mensaje;
    };
    const Caso casos[] = {
        {"31/12/1752", "Debe informar una Fecha de Reparto Valida"},
        {"1/2/003", "Debe informar una Fecha de Reparto Valida"},
        {"31/02/2026", "Debe informar una Fecha de Reparto Valida"},
        {"29/02/2026", "Debe informar una Fecha de Reparto Valida"},
        {"00/00/0000", "Debe informar una Fecha de Reparto Valida"},
        {"13/13/2026", "Debe informar una Fecha de Reparto Valida"},
        {"12/31/2026", "Debe informar una Fecha de Reparto Valida"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.fecha);
        escribe(f.Campo("Fecha"), c.fecha);
        const size_t vistos = mensajes().size();
        op.answer(ui::vbOK);
        f2(f);
        ASSERT_EQ(mensajes().size(), vistos + 1);
        EXPECT_EQ(mensajes().back().prompt, c.mensaje);
        EXPECT_EQ(huella(), antes);
        EXPECT_EQ(valor("SELECT IDREPARTO FROM V_MV_CPTE" + donde(cpte)), "-1");
        EXPECT_EQ(valor("SELECT COALESCE(fechaentcpte, 'NULL') FROM V_MV_CPTE" + donde(cpte)), "NULL");
        EXPECT_FALSE(f.mGrabando);
    }
    EXPECT_TRUE(op.done());
    EXPECT_EQ(valor("SELECT COUNT(*) FROM MV_VIAJES WHERE fecha < '01/01/1753'"), "0");
}

}  // namespace
}  // namespace runformtest
