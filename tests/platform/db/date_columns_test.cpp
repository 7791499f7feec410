// What a date column takes: a text is read as the server reads it with
// day-first dates (one- and two-digit years by the 2049 cutoff) and stored as
// a date, or refused with the server's error (241 no date at all, 242 a date
// out of range), however the text reaches the column. Nothing that is not a
// date is ever stored in one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "db_test_support.h"
#include "platform/db/connection.h"
#include "platform/db/field_types.h"
#include "platform/db/recordset.h"
#include "platform/db/tsql_text.h"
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
    {"", "1900-01-01 00:00:00.000", DateRefusal::None},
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
    // no date at all
    {"abc", nullptr, DateRefusal::NotADate},
    {"13 de marzo", nullptr, DateRefusal::NotADate},
    {"15/03/13x", nullptr, DateRefusal::NotADate},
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
        } else if (c.why == DateRefusal::NotADate) {
            EXPECT_EQ(descripcion_, "Conversion failed when converting date and/or time from character string.");
        }
    }

    std::string name_;
    ado::ConnectionPtr cn_;
    std::string descripcion_;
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

}  // namespace
