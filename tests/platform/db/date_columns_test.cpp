// What a date column takes: a text is read as the server reads it with
// day-first dates (one- and two-digit years by the 2049 cutoff) and stored as
// a date, or refused with the server's error (241 no date at all, 242 a date
// out of range), however the text reaches the column. Nothing that is not a
// date is ever stored in one.
#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "db_test_support.h"
#include "platform/db/connection.h"
#include "platform/db/field_types.h"
#include "platform/db/recordset.h"
#include "platform/db/tsql_dates.h"
#include "platform/runtime/dates.h"
#include "platform/runtime/errors.h"

namespace {

using ado::tsql::DateRefusal;

struct Conversion {
    const char* text;
    const char* stored;  // the stored form; nullptr when refused
    DateRefusal why;     // None when read
};

const Conversion kConversions[] = {
    // one- and two-digit years: 0-49 are 20xx, 50-99 are 19xx
    {"1/2/3", "2003-02-01 00:00:00.000", DateRefusal::None},
    {"5/6/7 10:20", "2007-06-05 10:20:00.000", DateRefusal::None},
    {"1/2/0", "2000-02-01 00:00:00.000", DateRefusal::None},
    {"9/9/9", "2009-09-09 00:00:00.000", DateRefusal::None},
    {"31/12/49", "2049-12-31 00:00:00.000", DateRefusal::None},
    {"1/1/50", "1950-01-01 00:00:00.000", DateRefusal::None},
    {"15/03/13", "2013-03-15 00:00:00.000", DateRefusal::None},
    {"29/02/2024", "2024-02-29 00:00:00.000", DateRefusal::None},
    {"1/1/1753", "1753-01-01 00:00:00.000", DateRefusal::None},
    {"31/12/9999", "9999-12-31 00:00:00.000", DateRefusal::None},
    {"2026-12-13 10:20:30.123", "2026-12-13 10:20:30.123", DateRefusal::None},
    // yymmdd as yyyymmdd, by the same cutoff
    {"261213", "2026-12-13 00:00:00.000", DateRefusal::None},
    {"500101", "1950-01-01 00:00:00.000", DateRefusal::None},
    // the time kept in three-hundredths of a second, carried into the next day
    {"13/12/2026 23:59:59.999", "2026-12-14 00:00:00.000", DateRefusal::None},
    {"13/12/2026 10:20:30.998", "2026-12-13 10:20:30.997", DateRefusal::None},
    {"13/12/2026 10:20:30.992", "2026-12-13 10:20:30.993", DateRefusal::None},
    {"13/12/2026 10:20:30.991", "2026-12-13 10:20:30.990", DateRefusal::None},
    {"", "1900-01-01 00:00:00.000", DateRefusal::None},
    // a time alone is of the server's first day
    {"10:30", "1900-01-01 10:30:00.000", DateRefusal::None},
    {"10:30:15.5 PM", "1900-01-01 22:30:15.500", DateRefusal::None},
    // day-first dates whose day, month or year is out of range
    {"31/12/1752", nullptr, DateRefusal::OutOfRange},
    {"31/02/2026", nullptr, DateRefusal::OutOfRange},
    {"29/02/2026", nullptr, DateRefusal::OutOfRange},
    {"00/00/0000", nullptr, DateRefusal::OutOfRange},
    {"13/13/2026", nullptr, DateRefusal::OutOfRange},
    {"12/31/2026", nullptr, DateRefusal::OutOfRange},
    {"15/03/2013 25:00", nullptr, DateRefusal::OutOfRange},
    {"1752-12-31", nullptr, DateRefusal::OutOfRange},
    {"1/2/003", nullptr, DateRefusal::OutOfRange},
    {"2026-02-31", nullptr, DateRefusal::OutOfRange},
    {"2026-12-13 25:00:00.000", nullptr, DateRefusal::OutOfRange},
    {"25:00", nullptr, DateRefusal::OutOfRange},
    {"31/12/9999 23:59:59.999", nullptr, DateRefusal::OutOfRange},
    // no date at all
    {"abc", nullptr, DateRefusal::NotADate},
    {"13 de marzo", nullptr, DateRefusal::NotADate},
    {"15/03/13x", nullptr, DateRefusal::NotADate},
    {"45000", nullptr, DateRefusal::NotADate},
    {"10:", nullptr, DateRefusal::NotADate},
};

std::string nombre(const Conversion& c) { return std::string("[") + c.text + "]"; }

TEST(DateConversion, ReadsTextsAsTheServerDoes) {
    for (const auto& c : kConversions) {
        SCOPED_TRACE(nombre(c));
        const auto d = ado::tsql::parseDate(c.text);
        EXPECT_EQ(ado::tsql::dateRefusal(c.text), c.why);
        if (c.stored) {
            ASSERT_TRUE(d.has_value());
            EXPECT_EQ(d->stored(), c.stored);
        } else {
            EXPECT_FALSE(d.has_value()) << d->stored();
        }
    }
}

class DateColumns : public ::testing::Test {
protected:
    void SetUp() override {
        cn_ = dbtest::freshConnection("DATES_", name_);
        cn_->Execute("CREATE TABLE dbo.VIAJES (ID int NOT NULL PRIMARY KEY, fecha datetime NULL, "
                     "texto varchar(30) NULL)");
    }

    // Runs the text; the native number of the first error it left, 0 without one.
    int32_t corre(const std::string& sql) {
        try {
            cn_->Execute(sql);
        } catch (const vbrt::Error&) {
        }
        const int32_t nativo = cn_->Errors().Count() > 0 ? cn_->Errors()[0].NativeError : 0;
        descripcion_ = cn_->Errors().Count() > 0 ? cn_->Errors()[0].Description : std::string();
        estado_ = cn_->Errors().Count() > 0 ? cn_->Errors()[0].SQLState : std::string();
        cn_->Errors().Clear();
        return nativo;
    }

    // The column as stored, whatever it holds; "<none>" without the row.
    std::string guardado(int id) {
        auto rs = cn_->Execute("SELECT fecha FROM VIAJES WHERE ID = " + std::to_string(id));
        if (rs->Eof()) return "<none>";
        const vbrt::Variant v = rs->Fields("fecha").Value();
        if (v.isNull()) return "NULL";
        // A date comes back typed: written again in the stored form to compare.
        return v.type() == vbrt::Variant::Type::Date ? ado::storedDateText(vbrt::cdate(v)) : v.textOrEmpty();
    }

    static int32_t nativoEsperado(const Conversion& c) {
        return c.why == DateRefusal::OutOfRange ? 242 : c.why == DateRefusal::NotADate ? 241 : 0;
    }

    // What the operator reads of each refusal.
    void revisaMensaje(const Conversion& c) {
        if (c.why == DateRefusal::OutOfRange) {
            EXPECT_EQ(descripcion_, "The conversion of a varchar data type to a datetime data type resulted in an "
                                    "out-of-range value.");
            EXPECT_EQ(estado_, "22008");
        } else if (c.why == DateRefusal::NotADate) {
            EXPECT_EQ(descripcion_, "Conversion failed when converting date and/or time from character string.");
            EXPECT_EQ(estado_, "22007");
        }
    }

    std::string name_;
    ado::ConnectionPtr cn_;
    std::string descripcion_;
    std::string estado_;
};

// A literal written straight into the column: an INSERT's value, an INSERT ...
// SELECT's item, an UPDATE's value.
TEST_F(DateColumns, ALiteralIsStoredAsADateOrRefused) {
    int id = 0;
    for (const auto& c : kConversions) {
        SCOPED_TRACE(nombre(c));
        ++id;
        const std::string texto = std::string("'") + c.text + "'";
        EXPECT_EQ(corre("INSERT INTO VIAJES (ID, fecha) VALUES (" + std::to_string(id) + ", " + texto + ")"),
                  nativoEsperado(c));
        revisaMensaje(c);
        EXPECT_EQ(guardado(id), c.stored ? c.stored : "<none>");

        EXPECT_EQ(corre("INSERT INTO VIAJES (ID, fecha) SELECT " + std::to_string(id + 2000) + ", " + texto),
                  nativoEsperado(c));
        revisaMensaje(c);
        EXPECT_EQ(guardado(id + 2000), c.stored ? c.stored : "<none>");

        ASSERT_EQ(corre("INSERT INTO VIAJES (ID, fecha) VALUES (" + std::to_string(id + 1000) +
                        ", '20260101')"), 0);
        EXPECT_EQ(corre("UPDATE VIAJES SET fecha = " + texto + " WHERE ID = " + std::to_string(id + 1000)),
                  nativoEsperado(c));
        revisaMensaje(c);
        EXPECT_EQ(guardado(id + 1000), c.stored ? c.stored : "2026-01-01 00:00:00.000");
    }
}

// A text the translator cannot see meet the column (it comes from another
// column) is refused all the same: the column itself holds dates only.
TEST_F(DateColumns, ATextFromElsewhereIsRefusedByTheColumn) {
    for (const auto& c : kConversions) {
        if (c.why == DateRefusal::None) continue;
        SCOPED_TRACE(nombre(c));
        ASSERT_EQ(corre("DELETE FROM VIAJES"), 0);
        ASSERT_EQ(corre(std::string("INSERT INTO VIAJES (ID, texto) VALUES (1, '") + c.text + "')"), 0);
        EXPECT_EQ(corre("UPDATE VIAJES SET fecha = texto WHERE ID = 1"), nativoEsperado(c));
        revisaMensaje(c);
        EXPECT_EQ(guardado(1), "NULL");
        EXPECT_EQ(corre("INSERT INTO VIAJES (ID, fecha) SELECT 2, texto FROM VIAJES WHERE ID = 1"),
                  nativoEsperado(c));
        EXPECT_EQ(guardado(2), "<none>");
    }
    // A stored date and Null pass.
    ASSERT_EQ(corre("UPDATE VIAJES SET texto = '2026-12-13 00:00:00.000' WHERE ID = 1"), 0);
    EXPECT_EQ(corre("UPDATE VIAJES SET fecha = texto WHERE ID = 1"), 0);
    EXPECT_EQ(guardado(1), "2026-12-13 00:00:00.000");
    EXPECT_EQ(corre("UPDATE VIAJES SET fecha = NULL WHERE ID = 1"), 0);
    EXPECT_EQ(guardado(1), "NULL");
}

// A text converted on its way (CONVERT) is refused with the same numbers.
TEST_F(DateColumns, AConversionInTheStatementTellsTheSameError) {
    for (const auto& c : kConversions) {
        if (c.why == DateRefusal::None || std::string(c.text).empty()) continue;
        SCOPED_TRACE(nombre(c));
        EXPECT_EQ(corre(std::string("SELECT CONVERT(datetime, '") + c.text + "') AS F"), nativoEsperado(c));
        revisaMensaje(c);
    }
}

// Every road by which a date reaches a date column, on a file this version
// made and on an older one whose date columns have no checks (made by an
// earlier build): the value is converted as the server converts it, or
// refused, by the statement itself; a form the database does not write
// (DATEADD, date arithmetic beyond a number of days) is refused by name.
// Nothing that is not a date is ever stored, on either file.
struct Camino {
    const char* nombre;
    const char* texto;      // put in the text column first; nullptr for none
    const char* sentencia;  // on the row of ID 1, whose date is 2026-03-05 14:07:09
    const char* guardado;   // the date afterwards (nullptr: the row is left as it was)
    int nativo;             // the error's number, 0 without one
    const char* mensaje;    // the error's text when it is none of the server's date texts
};

constexpr const char* kAntes = "2026-03-05 14:07:09.000";
constexpr const char* kPasaElRango = "Adding a value to a 'datetime' column caused an overflow.";
constexpr const char* kNoEsEntero =
    "Conversion failed when converting the varchar value '1899-12-29 06:00' to data type int.";
constexpr const char* kNoAritmetica =
    "Date arithmetic other than a date plus or minus a number of days is not supported by this database.";

const Camino kCaminos[] = {
    {"literal before 1753", nullptr, "UPDATE VIAJES SET fecha = '31/12/1752' WHERE ID = 1", nullptr, 242, nullptr},
    {"literal no such day", nullptr, "UPDATE VIAJES SET fecha = '31/02/2026' WHERE ID = 1", nullptr, 242, nullptr},
    {"literal no date", nullptr, "UPDATE VIAJES SET fecha = 'abc' WHERE ID = 1", nullptr, 241, nullptr},
    {"literal three-digit year", nullptr, "UPDATE VIAJES SET fecha = '1/2/003' WHERE ID = 1", nullptr, 242, nullptr},
    {"literal inserted", nullptr, "INSERT INTO VIAJES (ID, fecha) VALUES (2, 'abc')", nullptr, 241, nullptr},
    {"text column", "15/03/2026", "UPDATE VIAJES SET fecha = texto WHERE ID = 1", "2026-03-15 00:00:00.000", 0,
     nullptr},
    {"text column, leap day", "29/02/2024", "UPDATE VIAJES SET fecha = texto WHERE ID = 1",
     "2024-02-29 00:00:00.000", 0, nullptr},
    {"text column, no date", "abc", "UPDATE VIAJES SET fecha = texto WHERE ID = 1", nullptr, 241, nullptr},
    {"text column, out of range", "31/12/1752", "UPDATE VIAJES SET fecha = texto, texto = 'x' WHERE ID = 1",
     nullptr, 242, nullptr},
    {"text column inserted", "15/03/2026", "INSERT INTO VIAJES (ID, fecha) SELECT ID + 1, texto FROM VIAJES",
     nullptr, 0, nullptr},
    {"CONVERT style 103", nullptr, "UPDATE VIAJES SET fecha = CONVERT(varchar(10), GETDATE(), 103) WHERE ID = 1",
     "2026-03-05 00:00:00.000", 0, nullptr},
    {"joined text", nullptr, "UPDATE VIAJES SET fecha = '01/03/2026' + '' WHERE ID = 1", "2026-03-01 00:00:00.000",
     0, nullptr},
    {"time alone", nullptr, "UPDATE VIAJES SET fecha = '10:30' WHERE ID = 1", "1900-01-01 10:30:00.000", 0, nullptr},
    {"GETDATE() - 1", nullptr, "UPDATE VIAJES SET fecha = GETDATE() - 1 WHERE ID = 1", "2026-03-04 14:07:09.000",
     0, nullptr},
    {"GETDATE() + 1", nullptr, "UPDATE VIAJES SET fecha = GETDATE() + 1 WHERE ID = 1", "2026-03-06 14:07:09.000",
     0, nullptr},
    {"1 + GETDATE()", nullptr, "UPDATE VIAJES SET fecha = 1 + GETDATE() WHERE ID = 1", "2026-03-06 14:07:09.000",
     0, nullptr},
    {"column - 1", nullptr, "UPDATE VIAJES SET fecha = fecha - 1 WHERE ID = 1", "2026-03-04 14:07:09.000", 0,
     nullptr},
    {"column + 0.5", nullptr, "UPDATE VIAJES SET fecha = fecha + 0.5 WHERE ID = 1", "2026-03-06 02:07:09.000", 0,
     nullptr},
    {"number 0", nullptr, "UPDATE VIAJES SET fecha = 0 WHERE ID = 1", "1900-01-01 00:00:00.000", 0, nullptr},
    {"number 45000", nullptr, "UPDATE VIAJES SET fecha = 45000 WHERE ID = 1", "2023-03-17 00:00:00.000", 0, nullptr},
    {"number inserted", nullptr, "INSERT INTO VIAJES (ID, fecha) VALUES (2, 45000)", nullptr, 0, nullptr},
    {"number -3.25", nullptr, "UPDATE VIAJES SET fecha = -3.25 WHERE ID = 1", "1899-12-28 18:00:00.000", 0, nullptr},
    {"number out of range", nullptr, "UPDATE VIAJES SET fecha = 3000000 WHERE ID = 1", nullptr, 8115,
     "Arithmetic overflow error converting expression to data type datetime."},
    {"number of the first day", nullptr, "UPDATE VIAJES SET fecha = -53690 WHERE ID = 1", "1753-01-01 00:00:00.000", 0,
     nullptr},
    {"number of the day before the first", nullptr, "UPDATE VIAJES SET fecha = -53691 WHERE ID = 1", nullptr, 8115,
     "Arithmetic overflow error converting expression to data type datetime."},
    {"CAST of a number", nullptr, "UPDATE VIAJES SET fecha = CAST(45000 AS datetime) WHERE ID = 1",
     "2023-03-17 00:00:00.000", 0, nullptr},
    {"CONVERT of a number", nullptr, "UPDATE VIAJES SET fecha = CONVERT(datetime, 45000) WHERE ID = 1",
     "2023-03-17 00:00:00.000", 0, nullptr},
    {"days past 9999 written", nullptr,
     "UPDATE VIAJES SET fecha = '30/12/9999' WHERE ID = 1\rUPDATE VIAJES SET fecha = fecha + 5 WHERE ID = 1",
     "9999-12-30 00:00:00.000", 517, kPasaElRango},
    {"days past 9999 read", nullptr,
     "UPDATE VIAJES SET fecha = '30/12/9999' WHERE ID = 1\rSELECT fecha + 5 AS F FROM VIAJES",
     "9999-12-30 00:00:00.000", 517, kPasaElRango},
    {"days before 1753 read", nullptr, "SELECT fecha - 100000 AS F FROM VIAJES", nullptr, 517, kPasaElRango},
    {"days after a time before day zero", nullptr,
     "UPDATE VIAJES SET fecha = '29/12/1899 06:00' WHERE ID = 1\rUPDATE VIAJES SET fecha = fecha + 2 WHERE ID = 1",
     "1899-12-31 06:00:00.000", 0, nullptr},
    {"days after a converted time before day zero", nullptr,
     "UPDATE VIAJES SET fecha = CONVERT(datetime, '1899-12-29 06:00') + 2 WHERE ID = 1", "1899-12-31 06:00:00.000", 0,
     nullptr},
    {"days back across day zero", nullptr,
     "UPDATE VIAJES SET fecha = '31/12/1899 06:00' WHERE ID = 1\rUPDATE VIAJES SET fecha = fecha - 2.5 WHERE ID = 1",
     "1899-12-28 18:00:00.000", 0, nullptr},
    {"date equal to a text column", "05/03/2026 14:07:09", "UPDATE VIAJES SET fecha = fecha + 1 WHERE fecha = texto",
     "2026-03-06 14:07:09.000", 0, nullptr},
    {"text column equal to a date", "05/03/2026 14:07:09", "UPDATE VIAJES SET fecha = fecha + 1 WHERE texto = fecha",
     "2026-03-06 14:07:09.000", 0, nullptr},
    {"date compared with a text column that is no date", "abc",
     "UPDATE VIAJES SET fecha = fecha + 1 WHERE fecha = texto", nullptr, 241, nullptr},
    {"date below a number column", nullptr,
     "UPDATE VIAJES SET numero = 50000 WHERE ID = 1\rUPDATE VIAJES SET fecha = fecha + 1 WHERE fecha < numero",
     "2026-03-06 14:07:09.000", 0, nullptr},
    {"number column above a date", nullptr,
     "UPDATE VIAJES SET numero = 50000 WHERE ID = 1\rUPDATE VIAJES SET fecha = fecha + 1 WHERE numero > fecha",
     "2026-03-06 14:07:09.000", 0, nullptr},
    {"thousandths rounded into the next day", nullptr,
     "UPDATE VIAJES SET fecha = '13/12/2026 23:59:59.999' WHERE ID = 1", "2026-12-14 00:00:00.000", 0, nullptr},
    {"yymmdd", nullptr, "UPDATE VIAJES SET fecha = '261213' WHERE ID = 1", "2026-12-13 00:00:00.000", 0, nullptr},
    {"text 45000", nullptr, "UPDATE VIAJES SET fecha = '45000' WHERE ID = 1", nullptr, 241, nullptr},
    // A text plus a number is the text converted to the number's type; the
    // same shape again with a text that is no int is refused, nothing run.
    {"number text plus a number", nullptr,
     "UPDATE VIAJES SET numero = '5' + 1 WHERE ID = 1\rUPDATE VIAJES SET fecha = fecha + 1 WHERE numero = 6",
     "2026-03-06 14:07:09.000", 0, nullptr},
    {"text plus a number", nullptr,
     "UPDATE VIAJES SET numero = '5a' + 1 WHERE ID = 1\rUPDATE VIAJES SET fecha = fecha + 1 WHERE numero = 6",
     nullptr, 245, "Conversion failed when converting the varchar value '5a' to data type int."},
    {"date text plus days", nullptr, "UPDATE VIAJES SET fecha = '1899-12-29 06:00' + 2 WHERE ID = 1", nullptr, 245,
     kNoEsEntero},
    {"date text plus days read", nullptr, "SELECT '1899-12-29 06:00' + 2 AS F FROM VIAJES", nullptr, 245, kNoEsEntero},
    {"date text plus days compared", nullptr,
     "UPDATE VIAJES SET fecha = fecha + 1 WHERE numero = '29/12/1899' + 1 OR ID = 1", nullptr, 245,
     "Conversion failed when converting the varchar value '29/12/1899' to data type int."},
    {"DATEADD", nullptr, "UPDATE VIAJES SET fecha = DATEADD(day, -1, GETDATE()) WHERE ID = 1", nullptr, 0,
     "DATEADD is not supported by this database."},
    {"date + text", nullptr, "UPDATE VIAJES SET fecha = fecha + '1' WHERE ID = 1", nullptr, 0, kNoAritmetica},
    {"date - date", nullptr, "UPDATE VIAJES SET fecha = GETDATE() - fecha WHERE ID = 1", nullptr, 0, kNoAritmetica},
    {"number - date", nullptr, "UPDATE VIAJES SET fecha = 1 - fecha WHERE ID = 1", nullptr, 0, kNoAritmetica},
    {"date * 2", nullptr, "UPDATE VIAJES SET fecha = fecha * 2 + 1 WHERE ID = 1", nullptr, 0, kNoAritmetica},
};

class CaminosDeFechas : public DateColumns {
protected:
    void SetUp() override {}

    // A file of each kind in turn: this version's, and an older one whose
    // table is made without the date columns' checks.
    template <typename F>
    void enCadaArchivo(F&& prueba) {
        for (const bool viejo : {false, true}) {
            SCOPED_TRACE(viejo ? "older file" : "new file");
            cn_ = dbtest::freshConnection(viejo ? "DATESOLD_" : "DATESNEW_", name_);
            const char* tabla = "VIAJES (ID int NOT NULL PRIMARY KEY, fecha datetime NULL, texto varchar(30) NULL, "
                                "numero int NULL)";
            if (viejo) dbtest::runSqlite(name_, std::string("CREATE TABLE ") + tabla);
            else cn_->Execute(std::string("CREATE TABLE dbo.") + tabla);
            prueba();
            cn_->Close();
            cn_.reset();
        }
    }
};

TEST_F(CaminosDeFechas, EveryRoadConvertsOrRefuses) {
    const vbrt::ScopedNow reloj(vbrt::makeDate(2026, 3, 5, 14, 7, 9));
    enCadaArchivo([&] {
    for (const auto& c : kCaminos) {
        SCOPED_TRACE(c.nombre);
        ASSERT_EQ(corre("DELETE FROM VIAJES"), 0);
        ASSERT_EQ(corre(std::string("INSERT INTO VIAJES (ID, fecha, texto) VALUES (1, '") + kAntes + "', NULL)"), 0);
        if (c.texto) {
            ASSERT_EQ(corre(std::string("UPDATE VIAJES SET texto = '") + c.texto + "'"), 0);
        }
        EXPECT_EQ(corre(c.sentencia), c.nativo) << descripcion_;
        // A value the server will not convert is refused with a conversion's state.
        static const std::map<int32_t, std::string> kEstados = {
            {241, "22007"}, {242, "22008"}, {245, "22018"}, {517, "22008"}, {8115, "22003"}};
        if (const auto e = kEstados.find(c.nativo); e != kEstados.end()) {
            EXPECT_EQ(estado_, e->second) << c.nativo;
        }
        if (c.mensaje) {
            EXPECT_EQ(descripcion_, c.mensaje);
        } else if (c.nativo) {
            revisaMensaje(Conversion{"", nullptr, c.nativo == 242 ? DateRefusal::OutOfRange : DateRefusal::NotADate});
        }
        EXPECT_EQ(guardado(1), c.guardado ? c.guardado : kAntes);
        // A row the road inserted holds a date (the text's or the number's) or is not there.
        const std::string otra = guardado(2);
        if (otra != "<none>") {
            EXPECT_TRUE(otra == "2026-03-15 00:00:00.000" || otra == "2023-03-17 00:00:00.000") << otra;
        }
        if (c.nativo || c.mensaje) {
            EXPECT_EQ(otra, "<none>");
        }
    }
    });
}

// A date compared with a number of days from today, or with a text that is no
// date: compared as dates, or refused.
TEST_F(CaminosDeFechas, ComparisonsReadDatesAsTheServerDoes) {
    const vbrt::ScopedNow reloj(vbrt::makeDate(2026, 3, 5, 14, 7, 9));
    enCadaArchivo([&] {
    ASSERT_EQ(corre("INSERT INTO VIAJES (ID, fecha) VALUES (1, '01/01/2026')"), 0);
    ASSERT_EQ(corre("INSERT INTO VIAJES (ID, fecha) VALUES (2, '04/03/2026')"), 0);
    const auto cuenta = [&](const std::string& donde) {
        auto rs = cn_->Execute("SELECT COUNT(*) AS N FROM VIAJES WHERE " + donde);
        return vbrt::cstr(rs->Fields("N").Value());
    };
    EXPECT_EQ(cuenta("fecha >= GETDATE() - 30"), "1");
    EXPECT_EQ(cuenta("fecha >= GETDATE() - 90"), "2");
    EXPECT_EQ(cuenta("fecha < GETDATE() + 1"), "2");
    EXPECT_EQ(cuenta("fecha > 46000"), "2");  // 2025-12-11
    // A stored date left unconverted would sort above every number.
    EXPECT_EQ(cuenta("fecha > 46100"), "0");  // 2026-03-21
    EXPECT_EQ(cuenta("fecha < 46050"), "1");  // 2026-01-30
    EXPECT_EQ(cuenta("46100 < fecha"), "0");
    EXPECT_EQ(cuenta("46050 > fecha"), "1");
    EXPECT_EQ(cuenta("fecha = '4/3/26'"), "1");
    EXPECT_EQ(corre("SELECT ID FROM VIAJES WHERE fecha = 'abc'"), 241);
    EXPECT_EQ(corre("SELECT ID FROM VIAJES WHERE fecha BETWEEN '01/01/2026' AND '31/02/2026'"), 242);
    });
}

// The date functions the database does not write are refused by name, and
// nothing of their batch runs (the statement before them included).
TEST_F(CaminosDeFechas, DateFunctionsAreRefusedByNameBeforeAnythingRuns) {
    enCadaArchivo([&] {
    ASSERT_EQ(corre(std::string("INSERT INTO VIAJES (ID, fecha, texto) VALUES (1, '") + kAntes + "', 'a')"), 0);
    for (const char* funcion : {"DATEADD", "DATEDIFF", "DATEPART", "DATENAME"}) {
        SCOPED_TRACE(funcion);
        const std::string lote = std::string("UPDATE VIAJES SET texto = 'b' WHERE ID = 1\r"
                                             "SELECT ID FROM VIAJES WHERE ") +
                                 funcion + "(day, fecha, GETDATE()) > 0";
        EXPECT_EQ(corre(lote), 0);
        EXPECT_EQ(descripcion_, std::string(funcion) + " is not supported by this database.");
        auto rs = cn_->Execute("SELECT texto FROM VIAJES WHERE ID = 1");
        EXPECT_EQ(vbrt::cstr(rs->Fields("texto").Value()), "a");
    }
    });
}

// One definition of a date: what the statement's conversion reads (a text
// taken from another column) is what the converter reads, on the same
// inputs; and the column's checks, which hold every other writer of the file
// to the stored form, take exactly the converter's stored dates and refuse a
// text that is none with the converter's own number.
TEST_F(DateColumns, TheConverterAndTheColumnFollowOneRule) {
    for (const auto& c : kConversions) {
        SCOPED_TRACE(nombre(c));
        ASSERT_EQ(corre("DELETE FROM VIAJES"), 0);
        ASSERT_EQ(corre(std::string("INSERT INTO VIAJES (ID, texto) VALUES (1, '") + c.text + "')"), 0);
        EXPECT_EQ(corre("UPDATE VIAJES SET fecha = texto WHERE ID = 1"), nativoEsperado(c));
        EXPECT_EQ(guardado(1), c.stored ? c.stored : "NULL");

        // Another program writes the file directly.
        const auto otroPrograma = [&](const std::string& valor) -> int {
            try {
                dbtest::runSqlite(name_, "INSERT INTO VIAJES (ID, fecha) VALUES (2, '" + valor + "')");
                return 0;
            } catch (const std::runtime_error& e) {
                const std::string m = e.what();
                return m.find("rz_range_") != std::string::npos ? 242 : m.find("rz_date_") != std::string::npos ? 241 : -1;
            }
        };
        ASSERT_EQ(corre("DELETE FROM VIAJES WHERE ID = 2"), 0);
        if (c.stored) {
            EXPECT_EQ(otroPrograma(c.stored), 0);
        } else {
            // A time alone, or one after a day-first date, is the translator's
            // to read; digits alone the column's affinity makes a number.
            const std::string t = c.text;
            const bool hora = t.find(':') != std::string::npos && t.find('-') != 4;
            const bool numero = t.find_first_not_of("0123456789") == std::string::npos;
            if (!hora && !numero) {
                EXPECT_EQ(otroPrograma(t), nativoEsperado(c));
            }
        }
    }
}

}  // namespace
