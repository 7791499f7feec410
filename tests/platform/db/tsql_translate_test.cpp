// The statements as the system writes them, run through the translator on a
// small database: each must give the rows the server gives.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "platform/db/tsql.h"
#include "platform/db/tsql_lexer.h"
#include "platform/db/tsql_text.h"
#include "platform/runtime/dates.h"

using namespace ado::tsql;

namespace {

using Rows = std::vector<std::string>;  // one text per row, columns joined by '|'

// An in-memory database driven through the translator, the way a connection
// runs a batch: statements in order, IF EXISTS evaluated here, errors kept.
class Db {
public:
    // Opens a private in-memory database; the Translator is built only afterwards, because it is
    // handed the open handle.
    Db() {
        sqlite3_open(":memory:", &db_);
        tr_ = std::make_unique<Translator>(db_);
    }
    // The translator goes first: it works on the handle and, with its cache on, holds prepared
    // statements of its own, and sqlite3_close does not close a connection while its statements
    // are still unfinalised.
    ~Db() {
        tr_.reset();
        sqlite3_close(db_);
    }
    Translator& translator() { return *tr_; }
    sqlite3* handle() { return db_; }

    // Runs a batch; returns the rows of its last query. Errors go to errors().
    Rows run(const std::string& tsql) {
        // Cleared for each batch: a batch with no query returns no rows, not the rows of the
        // previous batch.
        rows_.clear();
        // translateBatch turns the whole batch into statements before the first one runs, so a
        // SyntaxError thrown anywhere in it leaves the database untouched; the syntax-error tests
        // below rely on that.
        for (const auto& s : tr_->translateBatch(tsql)) execute(s);
        return rows_;
    }
    // errors_ is never cleared, so errors() holds every run on this Db, and each IsEmpty check
    // also covers all earlier batches.
    const std::vector<std::string>& errors() const { return errors_; }

private:
    // Runs one translated statement according to its kind; for IF EXISTS it calls itself on the
    // statements the guard protects.
    void execute(const Statement& s) {
        switch (s.kind) {
            // Transaction statements run as the engine's own words, whatever T-SQL spelling they
            // had (BEGIN TRAN, COMMIT TRANSACTION).
            case Kind::Begin: exec("BEGIN"); break;
            case Kind::Commit: exec("COMMIT"); break;
            case Kind::Rollback: exec("ROLLBACK"); break;
            // Statements with nothing to run here, such as SET NOCOUNT and USE, and system
            // procedures leave both the database and the rows unchanged.
            case Kind::NoOp:
            case Kind::SystemProcedure: break;
            // The guard's query must give "1" as the whole text of its first row when its
            // condition holds. Its rows are restored afterwards, so a probe never becomes the
            // batch's result. negate marks IF NOT EXISTS: the guarded statements run when exists
            // differs from negate, so IF NOT EXISTS with no row (false against true) runs them, as
            // does IF EXISTS with a row (true against false).
            case Kind::IfExists: {
                Rows saved = rows_;
                exec(s.sql, s.values);
                const bool exists = !rows_.empty() && rows_[0] == "1";
                rows_ = saved;
                if (exists != s.negate)
                    for (const auto& t : s.then) execute(t);
                break;
            }
            // Queries, changes and DDL run with their bound values. After DDL the translator is
            // told that the schema changed, so it drops what it learned before; the cache tests
            // see cachedShapes() fall to 0 after a DROP and a CREATE.
            default:
                exec(s.sql, s.values);
                if (s.kind == Kind::Ddl) tr_->schemaChanged();
        }
    }
    // Prepares the statement, binds the translator's values and steps to the end, keeping each row
    // as one text with its columns joined by '|'. Errors from prepare or step are recorded
    // together with the SQL, not thrown.
    void exec(const std::string& sql, const std::vector<BoundValue>& values = {}) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) {
            errors_.push_back(sqlite3_errmsg(db_) + std::string(" in: ") + sql);
            return;
        }
        // bindValues comes with the translator's header and fills the statement's placeholders
        // from the BoundValues.
        bindValues(st, values);
        Rows rows;
        int rc;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            std::string row;
            for (int c = 0; c < sqlite3_column_count(st); ++c) {
                if (c) row += '|';
                // sqlite3_column_text gives a null pointer for SQL NULL, written here as "NULL";
                // an empty text stays empty, which is how "C4|NULL||C4" shows a NULL NOMBRE next
                // to an empty ZONA.
                const auto* v = reinterpret_cast<const char*>(sqlite3_column_text(st, c));
                row += v ? v : "NULL";
            }
            rows.push_back(row);
        }
        // A step error is recorded, and the rows read before it are still kept below.
        if (rc != SQLITE_DONE) errors_.push_back(sqlite3_errmsg(db_) + std::string(" in: ") + sql);
        // Only a statement with result columns replaces the batch's rows, so an INSERT or UPDATE
        // after a SELECT leaves that SELECT's rows in place, while a SELECT that finds nothing
        // empties them.
        if (sqlite3_column_count(st) > 0) rows_ = rows;
        sqlite3_finalize(st);
    }

    // Owned by this Db: opened in the constructor and closed in the destructor.
    sqlite3* db_ = nullptr;
    // Built on db_ and reset before db_ is closed.
    std::unique_ptr<Translator> tr_;
    // The rows of the latest statement with result columns in the current batch.
    Rows rows_;
    std::vector<std::string> errors_;
};

// Runs `batch` on `db` (its cache on) and on a fresh database without the
// cache, both made from `table`: the same rows must come out of `check`.
Rows sameRowsWithAndWithoutCache(Db& db, const char* table, const std::string& batch, const char* check) {
    // plain never has its cache switched on, and it is given the table here; db must already hold
    // that table, since only plain receives it.
    Db plain;
    plain.run(table);
    plain.run(batch);
    db.run(batch);
    // errors() is cumulative, so these checks also cover every earlier run on each Db.
    EXPECT_THAT(db.errors(), ::testing::IsEmpty());
    EXPECT_THAT(plain.errors(), ::testing::IsEmpty());
    // The check runs on both sides after the batch; only db's rows are returned, for the caller's
    // own checks such as a row count.
    const Rows rows = db.run(check);
    EXPECT_EQ(rows, plain.run(check));
    return rows;
}

// The schema as the system's DDL files write it, and a few rows, written the
// way the program writes them (day-first dates, quoted numbers, CR between
// statements).
const char* kSchema =
    "CREATE TABLE dbo.MV_VIAJES ( ID int IDENTITY(1,1) NOT NULL, TC varchar(4) NOT NULL,"
    " IDCOMPROBANTE varchar(13) NOT NULL, FECHA datetime NULL, SUCURSAL char(4) NULL, NUMERO char(8) NULL,"
    " LETRA char(1) NULL, ANULADO bit NOT NULL CONSTRAINT DF_MV_VIAJES_ANULADO DEFAULT (0), IMPORTE money NULL,"
    " Observaciones varchar(50) NULL, FECHA_FINALIZACION datetime NULL,"
    " CONSTRAINT PK_MV_VIAJES PRIMARY KEY CLUSTERED (TC, IDCOMPROBANTE) )\r\n"
    "CREATE TABLE V_TA_CPTE (CODIGO char(4) NOT NULL, TALONARIO int NOT NULL, X_ULTIMO_NRO int NULL,"
    " DESCRIPCION varchar(30) NULL, A_SUC_DEFAULT int NULL, PRIMARY KEY (CODIGO, TALONARIO))\r\n"
    "CREATE TABLE TA_CONFIGURACION (CLAVE varchar(50) NOT NULL PRIMARY KEY, VALOR varchar(250) NULL)\r\n"
    "CREATE TABLE MA_CUENTAS (CODIGO varchar(10) NOT NULL CONSTRAINT PK_MA_CUENTAS PRIMARY KEY,"
    " NOMBRE nvarchar(60) NULL, ZONA varchar(10) NULL)\r\n"
    "CREATE TABLE MV_APLICACION (ID int IDENTITY(1,1) PRIMARY KEY, TC varchar(4), SUCURSAL char(4),"
    " NUMERO char(8), LETRA char(1), TCO_ORIGEN varchar(4), SUCURSAL_ORIGEN char(4), NUMERO_ORIGEN char(8),"
    " LETRA_ORIGEN char(1), IMPORTE decimal(18,4) NULL)\r\n"
    "CREATE TABLE MV_ASIENTOS ([NUMERO ASIENTO] int NULL, [DEBE-HABER] char(1) NULL, IMPORTE money NULL,"
    " Mes_Operativo smallint NULL)\r\n"
    "CREATE TABLE CONTROL_ACCESO (ID int IDENTITY(1,1) NOT NULL, USUARIO varchar(20) NOT NULL,"
    " INGRESO datetime NULL CONSTRAINT DF_CA_INGRESO DEFAULT (getdate()), EGRESO datetime NULL,"
    " CONSTRAINT PK_CONTROL_ACCESO PRIMARY KEY (ID))\r\n"
    "CREATE TABLE ta_cotizacion (fecha_hora datetime NOT NULL, cotizacion float NULL)\r\n"
    "CREATE NONCLUSTERED INDEX IX_MV_APLICACION_ORIGEN ON MV_APLICACION (TCO_ORIGEN, SUCURSAL_ORIGEN)\r\n"
    "CREATE VIEW V_CUENTAS_SUR AS SELECT * FROM MA_CUENTAS with(nolock) WHERE ZONA LIKE 'SUR%'\r\n";

// The rows come with the separators the program writes between statements, a bare CR or CR LF,
// sometimes with leading blanks. Dates are day-first with two-digit years, so '31/12/49' is 2049
// and '1/1/50' is 1950. Numbers arrive quoted ('1', '100') into bit and money columns, and the
// codes of V_TA_CPTE keep two leading blanks.
const char* kRows =
    "INSERT INTO MA_CUENTAS (CODIGO,NOMBRE,ZONA) VALUES ('C1','José Pérez','SUR')\r"
    "INSERT INTO MA_CUENTAS (CODIGO,NOMBRE,ZONA) VALUES ('C2','MARIA GOMEZ','sur ')\r"
    "INSERT INTO MA_CUENTAS (CODIGO,NOMBRE,ZONA) VALUES ('C3','Juan Garcia','NORTE')\r"
    "INSERT INTO MA_CUENTAS (CODIGO,NOMBRE,ZONA) VALUES ('C4',NULL,'')\r"
    " insert into mv_VIAJES (TC,IDCOMPROBANTE, fecha,SUCURSAL,NUMERO,LETRA,IMPORTE,Observaciones)"
    "values('VJ', '000100000015X',  '15/03/13' ,'0001','00000015','X',12.5,'primero')\r\n"
    " insert into mv_VIAJES (TC,IDCOMPROBANTE, fecha,SUCURSAL,NUMERO,LETRA,ANULADO,IMPORTE,Observaciones)"
    "values('VJ', '000100000016X',  '01/04/13 10:30' ,'0001','00000016','X','1','100','Segundo')\r\n"
    " insert into mv_VIAJES (TC,IDCOMPROBANTE, fecha,SUCURSAL,NUMERO,LETRA,IMPORTE,Observaciones)"
    "values('vj', '000200000001X',  '31/12/49' ,'0002','00000001','X',NULL,NULL)\r\n"
    " insert into mv_VIAJES (TC,IDCOMPROBANTE, fecha,SUCURSAL,NUMERO,LETRA,ANULADO,IMPORTE,Observaciones)"
    "values('RM', '000100000099X',  '1/1/50' ,'0001','00000099','X',0,7,'remito')\r\n"
    "INSERT INTO V_TA_CPTE (CODIGO,TALONARIO,X_ULTIMO_NRO,DESCRIPCION,A_SUC_DEFAULT) VALUES ('  VJ',1,15,'VIAJES',2)\r"
    "INSERT INTO V_TA_CPTE (CODIGO,TALONARIO,X_ULTIMO_NRO,DESCRIPCION,A_SUC_DEFAULT) VALUES ('  RM',1,98,'Remitos','1')\r"
    "INSERT INTO TA_CONFIGURACION (CLAVE,VALOR) VALUES ('TOPCONSART','1000')\r"
    "INSERT INTO TA_CONFIGURACION (CLAVE,VALOR) VALUES ('FECHA DESDE','01/01/13')\r"
    " insert into mv_APLICACION (TC , SUCURSAL, NUMERO, LETRA,  TCO_ORIGEN, SUCURSAL_ORIGEN, NUMERO_ORIGEN,"
    " LETRA_ORIGEN, IMPORTE)values('RM'  , '0001' , '00000099', 'X', 'VJ', '0001', '00000015', 'X', 12.5) \r"
    "INSERT INTO MV_ASIENTOS (Mes_Operativo,[Numero Asiento],[DEBE-HABER],IMPORTE) VALUES ('3','125','D',10)\r"
    "INSERT INTO MV_ASIENTOS (Mes_Operativo,[Numero Asiento],[DEBE-HABER],IMPORTE) VALUES (3,126,'H','10.25')\r"
    "INSERT INTO ta_cotizacion (fecha_hora, cotizacion) VALUES ('14/03/2013', 4.9)\r"
    "INSERT INTO ta_cotizacion (fecha_hora, cotizacion) VALUES ('15/03/2013', 5)\r"
    "INSERT INTO ta_cotizacion (fecha_hora, cotizacion) VALUES ('15/03/2013 10:20:30', 5.1)\r";

// Each test gets its own in-memory database holding the schema and rows, the schema batch run
// before the rows batch. The ASSERT stops any test whose base data failed to load.
class Translated : public ::testing::Test {
protected:
    void SetUp() override {
        db.run(kSchema);
        db.run(kRows);
        ASSERT_THAT(db.errors(), ::testing::IsEmpty());
    }
    // The Db is constructed before SetUp runs, so a derived fixture can change its translator's
    // settings before calling this SetUp.
    Db db;
};

// One query and the rows the server gives for it, in order, with columns joined by '|'.
struct QueryCase {
    const char* name;
    const char* tsql;
    Rows rows;
};

// The base fixture plus one QueryCase parameter; it is instantiated twice below, with two tables
// of cases.
class Queries : public Translated, public ::testing::WithParamInterface<QueryCase> {};

// Errors are checked as well as rows, because a statement that failed could still leave matching
// rows behind.
TEST_P(Queries, GiveTheServersRows) {
    const auto& c = GetParam();
    const Rows rows = db.run(c.tsql);
    EXPECT_THAT(db.errors(), ::testing::IsEmpty());
    EXPECT_EQ(rows, c.rows) << c.tsql;
}

// Some cases traced: ZONA = 'SUR' finds C1 and C2 because 'sur ' matches once case is folded and
// its trailing blank dropped. ORDER BY Observaciones gives primero, remito, Segundo, a case-folded
// order. On row 1, IMPORTE + 12.5 is 25.0 and IMPORTE + ANULADO + 1 is 12.5 + 0 + 1 = 13.5.
// DateBefore lists 000100000099X first, because '1/1/50' is 1950, earlier than 15 March 2013.
const QueryCase kQueries[] = {
    // table hints and TOP
    {"LookupTemplate", "SELECT TOP 1  * FROM TA_CONFIGURACION with(nolock)  WHERE LTRIM(RTRIM(CLAVE)) ='topconsart'",
     {"TOPCONSART|1000"}},
    {"TopWithOrder", "select  top 1 * from V_TA_CPTE  with(nolock) order by TALONARIO, CODIGO",
     {"  RM|1|98|Remitos|1"}},
    {"UpperHintAndBrackets",
     "SELECT MAX([NUMERO ASIENTO]) AS [NRO_ASIENTO] FROM MV_ASIENTOS WITH(NOLOCK) WHERE MES_OPERATIVO = 3",
     {"126"}},
    {"TopPercent", "SELECT     TOP 100 PERCENT CODIGO FROM MA_CUENTAS ORDER BY CODIGO", {"C1", "C2", "C3", "C4"}},
    {"TopPercentParenthesised", "SELECT TOP (100.0) PERCENT CODIGO FROM MA_CUENTAS ORDER BY CODIGO",
     {"C1", "C2", "C3", "C4"}},
    {"TopColumnsOrdered", "SELECT TOP 2 CODIGO FROM MA_CUENTAS  with(nolock)  ORDER BY CODIGO DESC", {"C4", "C3"}},
    {"TopInSubquery",
     "SELECT CODIGO, (SELECT     TOP 1 IDCOMPROBANTE FROM MV_VIAJES v  Where v.TC = 'VJ' ORDER BY IDCOMPROBANTE "
     "DESC) AS [relative] FROM MA_CUENTAS WHERE CODIGO = 'c1'",
     {"C1|000200000001X"}},
    {"HintBeforeJoin",
     "SELECT V_MV.IDCOMPROBANTE FROM MV_VIAJES V_MV  with(nolock) LEFT OUTER JOIN MV_APLICACION  with(nolock)  ON "
     "MV_APLICACION.TCO_ORIGEN = V_MV.TC WHERE V_MV.ID = 1",
     {"000100000015X"}},
    // functions
    {"IsNull", "SELECT ISNULL(IMPORTE,0) AS IMPORTE FROM MV_VIAJES WHERE IDCOMPROBANTE='000200000001X'", {"0"}},
    {"IsNullSum", "SELECT isnull(sum (IMPORTE),0) as Total FROM MV_VIAJES WHERE TC = 'XX'", {"0"}},
    {"LenCharindexSubstring",
     "SELECT LEN('ab  '), CHARINDEX('b','ABC'), SUBSTRING(IDCOMPROBANTE,5,8) FROM MV_VIAJES WHERE ID=1",
     {"2|2|00000015"}},
    {"SubstringComparedFolded", "SELECT COUNT(*) FROM MV_VIAJES WHERE SUBSTRING(IDCOMPROBANTE,13,1) = 'x'", {"4"}},
    {"SubstringBlank", "SELECT COUNT(*) FROM MV_VIAJES WHERE (SUBSTRING(LETRA, 1, 1) = ' ')", {"0"}},
    {"ConvertInt",
     "SELECT CONVERT(INT,ANULADO) AS A, COUNT(*) AS N FROM MV_VIAJES GROUP BY CONVERT(INT,ANULADO) ORDER BY A",
     {"0|3", "1|1"}},
    {"ConvertDateStyle", "SELECT CONVERT(varchar(10), FECHA, 103) FROM MV_VIAJES WHERE ID = 2", {"01/04/2013"}},
    {"LeftPlusText", "SELECT LEFT(IDCOMPROBANTE, 4) + '-' + RIGHT(IDCOMPROBANTE, 9) FROM MV_VIAJES WHERE ID = 1",
     {"0001-00000015X"}},
    {"DatePlusDays", "SELECT FECHA + 1, FECHA + 0.5, 1 + FECHA FROM MV_VIAJES WHERE ID = 2",
     {"2013-04-02 10:30:00.000|2013-04-01 22:30:00.000|2013-04-02 10:30:00.000"}},
    {"DatePlusDaysAcrossYear", "SELECT FECHA + 1 FROM MV_VIAJES WHERE ID = 3", {"2050-01-01 00:00:00.000"}},
    {"DistinctTrimmed", "SELECT DISTINCT LTRIM(ZONA) FROM MA_CUENTAS WHERE CODIGO = 'C3'", {"NORTE"}},
    {"LeftRight", "SELECT LEFT(IDCOMPROBANTE, 4), RIGHT(IDCOMPROBANTE, 1) FROM MV_VIAJES WHERE ID = 1",
     {"0001|X"}},
    // the select item alias = expression
    {"AliasEquals",
     "SELECT importe = CASE TC when  'RM' THEN importe * -1 ELSE IMPORTE END FROM MV_VIAJES WHERE "
     "IDCOMPROBANTE = '000100000099X'",
     {"-7"}},
    {"AliasEqualsSeveral", "SELECT A = CODIGO, B = ISNULL(NOMBRE,'-') FROM MA_CUENTAS WHERE CODIGO = 'C4'", {"C4|-"}},
    // + joins texts and adds numbers
    {"PlusJoinsTexts", "SELECT SUCURSAL+NUMERO+LETRA AS C FROM MV_VIAJES WHERE ID = 1", {"000100000015X"}},
    {"PlusInJoin",
     "SELECT stk.IDCOMPROBANTE FROM MV_APLICACION  aplic INNER JOIN  MV_VIAJES stk ON "
     "APLIC.SUCURSAL_ORIGEN+APLIC.NUMERO_ORIGEN+APLIC.LETRA_ORIGEN = stk.IdComprobante",
     {"000100000015X"}},
    {"PlusWithLiteral",
     "select IDCOMPROBANTE + '    ' as NroViaje from MV_VIAJES where anulado=0 and fecha_finalizacion is null "
     "and TC = 'RM'",
     {"000100000099X    "}},
    {"PlusOverDerivedTable",
     "SELECT V_MV_CPTE.TC FROM MV_VIAJES V_MV_CPTE INNER JOIN  (  SELECT * FROM MV_APLICACION  WHERE "
     "TCO_ORIGEN='VJ'  ) AS APLICACION  ON V_MV_CPTE.IDCOMPROBANTE = "
     "APLICACION.SUCURSAL+APLICACION.NUMERO+APLICACION.LETRA",
     {"RM"}},
    {"PlusAddsNumbers", "SELECT IMPORTE + 12.5 AS X, IMPORTE + ANULADO + 1 AS Y FROM MV_VIAJES WHERE ID = 1",
     {"25.0|13.5"}},
    {"PlusNullGivesNull", "SELECT IMPORTE + 1 AS X, Observaciones + 'x' AS Y FROM MV_VIAJES WHERE ID = 3",
     {"NULL|NULL"}},
    {"PlusOfUnknownsAtRunTime", "SELECT (SUCURSAL) + (NUMERO) AS X, (IMPORTE) + (ANULADO) AS Y FROM MV_VIAJES WHERE ID = 1",
     {"000100000015|12.5"}},
    // the server's collation
    {"TrailingBlanksAndCase", "SELECT CODIGO FROM MA_CUENTAS WHERE ZONA = 'SUR' ORDER BY CODIGO", {"C1", "C2"}},
    {"EmptyEqualsBlanks", "SELECT CODIGO FROM MA_CUENTAS WHERE ZONA = '   '", {"C4"}},
    {"InFolds", "SELECT CODIGO FROM MA_CUENTAS WHERE zona in('sur','x') ORDER BY CODIGO", {"C1", "C2"}},
    {"TrimmedLookupFolds", "SELECT TALONARIO FROM V_TA_CPTE WHERE LTRIM(RTRIM(CODIGO)) = 'vj'", {"1"}},
    {"LeadingBlanksCount", "SELECT COUNT(*) FROM V_TA_CPTE WHERE CODIGO = 'VJ'", {"0"}},
    {"FittedCodeMatches", "SELECT COUNT(*) FROM V_TA_CPTE WHERE CODIGO = '  vj  '", {"1"}},
    {"GroupByFolds", "SELECT COUNT(*) FROM (SELECT ZONA FROM MA_CUENTAS GROUP BY ZONA) X", {"3"}},
    {"MaxFolds", "SELECT MAX(Observaciones) FROM MV_VIAJES", {"Segundo"}},
    {"OrderByFolds",
     "SELECT Observaciones FROM MV_VIAJES WHERE Observaciones IS NOT NULL ORDER BY Observaciones",
     {"primero", "remito", "Segundo"}},
    {"NotEqualFolds", "SELECT COUNT(*) FROM MV_VIAJES WHERE TC <> 'vj'", {"1"}},
    {"LikeFoldsAccents", "SELECT CODIGO FROM MA_CUENTAS WHERE NOMBRE like '%JOSE%'", {"C1"}},
    {"LikeInParentheses", "SELECT CODIGO FROM MA_CUENTAS WHERE (NOMBRE LIKE('%gar%'))", {"C3"}},
    {"LikeSet", "SELECT CODIGO FROM MA_CUENTAS WHERE NOMBRE LIKE '[JM]%' ORDER BY CODIGO", {"C1", "C2", "C3"}},
    {"QuoteGluedToKeyword", "SELECT CODIGO FROM MA_CUENTAS WHERE ZONA = 'NORTE'AND CODIGO = 'C3'", {"C3"}},
    {"ViewReads", "SELECT CODIGO FROM V_CUENTAS_SUR ORDER BY CODIGO", {"C1", "C2"}},
    // day-first dates meet date columns
    {"DatesStored", "SELECT FECHA FROM MV_VIAJES ORDER BY ID",
     {"2013-03-15 00:00:00.000", "2013-04-01 10:30:00.000", "2049-12-31 00:00:00.000", "1950-01-01 00:00:00.000"}},
    {"DateFrom", "SELECT IDCOMPROBANTE FROM MV_VIAJES WHERE FECHA >= '01/04/13' ORDER BY FECHA",
     {"000100000016X", "000200000001X"}},
    {"DateBefore", "SELECT IDCOMPROBANTE FROM MV_VIAJES WHERE FECHA < '01/04/13' ORDER BY FECHA",
     {"000100000099X", "000100000015X"}},
    {"DateReversed", "SELECT COUNT(*) FROM MV_VIAJES WHERE '01/04/13' <= FECHA", {"2"}},
    {"DateBetween", "SELECT IDCOMPROBANTE FROM MV_VIAJES WHERE FECHA BETWEEN '01/01/13' AND '31/03/2013'",
     {"000100000015X"}},
    {"DateQualified", "SELECT COUNT(*) FROM MV_VIAJES CPTE WHERE  CPTE.FECHA >=  '01/01/13' AND CPTE.FECHA <= '31/12/13'",
     {"2"}},
    {"DateTimeExact", "select cotizacion from ta_cotizacion where fecha_hora = '15/03/2013 10:20:30' ", {"5.1"}},
    {"DateExact", "select cotizacion from ta_cotizacion where fecha_hora = '15/03/2013'", {"5.0"}},
    {"LastRateBefore",
     "select top 1 * from ta_cotizacion  with(nolock)  where fecha_hora < '15/03/2013' order by fecha_hora desc",
     {"2013-03-14 00:00:00.000|4.9"}},
    {"DateOfFunction", "SELECT COUNT(*) FROM MV_VIAJES WHERE CONVERT(datetime, FECHA) < '01/04/13'", {"2"}},
    {"DateOfMax", "SELECT COUNT(*) FROM MV_VIAJES HAVING MAX(FECHA) > '30/12/49'", {"4"}},
    {"DateAgainstNow", "SELECT COUNT(*) FROM MV_VIAJES WHERE FECHA < getdate() AND getdate() > '01/01/13'", {"3"}},
    {"DateIn", "SELECT COUNT(*) FROM ta_cotizacion WHERE fecha_hora IN ('14/03/13', '15/03/2013 10:20:30')", {"2"}},
    // numbers and quoted texts
    {"QuotedNumberAgainstInt", "SELECT CODIGO FROM V_TA_CPTE WHERE A_SUC_DEFAULT = '0002'", {"  VJ"}},
    {"QuotedBit", "SELECT COUNT(*) FROM MV_VIAJES WHERE anulado='1'", {"1"}},
    {"QuotedNumbersStoredAsNumbers",
     "SELECT typeof([NUMERO ASIENTO]), [NUMERO ASIENTO] + 1, typeof(Mes_Operativo) FROM MV_ASIENTOS WHERE "
     "[DEBE-HABER] = 'd'",
     {"integer|126|integer"}},
    {"NumberAgainstTextColumn", "SELECT COUNT(*) FROM MV_VIAJES WHERE NUMERO = 15", {"1"}},
    {"NumberAgainstNonNumericText", "SELECT COUNT(*) FROM MV_VIAJES WHERE Observaciones = 15", {"0"}},
    {"CastToShortText", "SELECT CAST(IDCOMPROBANTE AS varchar(4)) FROM MV_VIAJES WHERE ID = 1", {"0001"}},
    {"TextNumberStaysText", "SELECT COUNT(*) FROM MV_VIAJES WHERE NUMERO < '99999999'", {"4"}},
    {"UnaryMinusWithBlank", "SELECT COUNT(*) FROM MV_VIAJES WHERE (ANULADO = - 1)", {"0"}},
    // names
    {"National", "SELECT COUNT(*) FROM MA_CUENTAS WHERE ZONA <> N''", {"3"}},
    {"OwnerPrefixes",
     "SELECT dbo.MA_CUENTAS.CODIGO FROM dbo.MA_CUENTAS WHERE NOT (dbo.MA_CUENTAS.NOMBRE IS NULL) AND "
     "dbo.MA_CUENTAS.CODIGO = 'C3'",
     {"C3"}},
    {"StarAndColumn", "SELECT *, CODIGO FROM MA_CUENTAS WHERE CODIGO = 'C4'", {"C4|NULL||C4"}},
    {"CommentsIgnored", "SELECT CODIGO -- the code\r\nFROM MA_CUENTAS /* all */ WHERE CODIGO = 'C3'", {"C3"}},
};

// The lambda names each test after its case; gtest needs such names to be non-empty, unique within
// the instantiation and made of letters, digits and underscores, which the CamelCase names
// satisfy.
INSTANTIATE_TEST_SUITE_P(Constructs, Queries, ::testing::ValuesIn(kQueries),
                         [](const auto& info) { return std::string(info.param.name); });

// TOP (plain, in parentheses, PERCENT, before ORDER BY and GROUP BY, in a
// subquery) together with each rewrite that writes around the tokens of a
// condition: the LIKE prefix range, the IN list and BETWEEN compared in the
// collation, day-first date literals.
const QueryCase kTopWithRewrites[] = {
    // LIKE prefix
    {"TopLikeLast", "SELECT TOP 1 CODIGO FROM MA_CUENTAS WHERE NOMBRE LIKE 'JUAN%'", {"C3"}},
    {"TopHintKeyAndLike",
     "SELECT TOP 1 * FROM V_TA_CPTE with(nolock)  WHERE CODIGO ='  VJ' AND DESCRIPCION LIKE 'VIA%'",
     {"  VJ|1|15|VIAJES|2"}},
    {"TopParenthesisedLike", "SELECT TOP (1) CODIGO FROM MA_CUENTAS WHERE NOMBRE LIKE 'maria%'", {"C2"}},
    {"TopPercentLike", "SELECT TOP 100 PERCENT CODIGO FROM MA_CUENTAS WHERE ZONA LIKE 'sur%' ORDER BY CODIGO",
     {"C1", "C2"}},
    {"TopPercentLikeLast", "SELECT TOP 100 PERCENT CODIGO FROM MA_CUENTAS WHERE ZONA LIKE 'NOR%'", {"C3"}},
    {"TopLikeOrdered", "SELECT TOP 1 CODIGO FROM MA_CUENTAS WHERE ZONA LIKE 'SUR%' ORDER BY CODIGO DESC", {"C2"}},
    {"TopLikeGrouped", "SELECT TOP 5 ZONA, COUNT(*) FROM MA_CUENTAS WHERE NOMBRE LIKE 'J%' GROUP BY ZONA ORDER BY ZONA",
     {"NORTE|1", "SUR|1"}},
    {"TopLikeInSubquery",
     "SELECT CODIGO FROM MA_CUENTAS WHERE CODIGO = (SELECT TOP 1 CODIGO FROM MA_CUENTAS WHERE ZONA LIKE 'NOR%')",
     {"C3"}},
    {"TopLikeInParentheses", "SELECT TOP 1 CODIGO FROM MA_CUENTAS WHERE (NOMBRE LIKE 'jos%')", {"C1"}},
    // IN list
    {"TopInLast", "SELECT TOP 1 CODIGO FROM MA_CUENTAS WHERE ZONA IN ('norte', 'x')", {"C3"}},
    {"TopPercentIn", "SELECT TOP 100 PERCENT CODIGO FROM MA_CUENTAS WHERE zona in ('sur','x') ORDER BY CODIGO",
     {"C1", "C2"}},
    {"TopInOrdered", "SELECT TOP 1 CODIGO FROM MA_CUENTAS WHERE ZONA IN ('SUR') ORDER BY CODIGO DESC", {"C2"}},
    {"TopInGrouped", "SELECT TOP 1 COUNT(*) FROM MA_CUENTAS WHERE ZONA IN ('sur') GROUP BY ZONA", {"2"}},
    // date literals
    {"TopBetweenDatesLast",
     "SELECT TOP 1 IDCOMPROBANTE FROM MV_VIAJES WHERE FECHA BETWEEN '01/01/13' AND '31/03/2013'", {"000100000015X"}},
    {"TopDateLast", "SELECT TOP 2 IDCOMPROBANTE FROM MV_VIAJES WHERE FECHA = '15/03/13'", {"000100000015X"}},
    {"TopPercentDate",
     "SELECT TOP 100 PERCENT IDCOMPROBANTE FROM MV_VIAJES WHERE FECHA >= '01/04/13' ORDER BY FECHA",
     {"000100000016X", "000200000001X"}},
    {"TopDateOrdered", "SELECT TOP 1 IDCOMPROBANTE FROM MV_VIAJES WHERE FECHA < '01/04/13' ORDER BY FECHA DESC",
     {"000100000015X"}},
    {"TopDateGrouped",
     "SELECT TOP 2 ANULADO, COUNT(*) FROM MV_VIAJES WHERE FECHA >= '01/01/13' GROUP BY ANULADO ORDER BY ANULADO",
     {"0|2", "1|1"}},
    {"TopDateInOrdered",
     "SELECT TOP 1 cotizacion FROM ta_cotizacion WHERE fecha_hora IN ('14/03/13', '15/03/2013 10:20:30') "
     "ORDER BY fecha_hora DESC",
     {"5.1"}},
    // all three
    {"TopInDateAndLike",
     "SELECT TOP 1 IDCOMPROBANTE FROM MV_VIAJES WHERE TC IN ('vj') AND FECHA >= '01/04/13' AND Observaciones LIKE 'seg%'",
     {"000100000016X"}},
};

// A second instantiation of the same Queries test; the prefix TopWithRewrites keeps its test names
// apart from those of Constructs.
INSTANTIATE_TEST_SUITE_P(TopWithRewrites, Queries, ::testing::ValuesIn(kTopWithRewrites),
                         [](const auto& info) { return std::string(info.param.name); });

// ScopedNow pins the runtime clock for this scope. Both getdate() in a query and the column
// default of INGRESO read it, which is why INGRESO = getdate() matches the row just inserted. Only
// the 2013-03-15 00:00 trip and the 1950 trip are earlier than 10:20:30 that day, so the count is
// 2.
TEST_F(Translated, GetDateFollowsTheRuntimeClock) {
    const vbrt::ScopedNow fixed(vbrt::makeDate(2013, 3, 15, 10, 20, 30));
    EXPECT_EQ(db.run("select getDate() as fecha"), Rows{"2013-03-15 10:20:30.000"});
    db.run("INSERT INTO CONTROL_ACCESO (USUARIO) VALUES ('ANA')");
    EXPECT_EQ(db.run("SELECT INGRESO FROM CONTROL_ACCESO WHERE INGRESO = getdate()"), Rows{"2013-03-15 10:20:30.000"});
    EXPECT_EQ(db.run("SELECT COUNT(*) FROM MV_VIAJES WHERE FECHA < getdate()"), Rows{"2"});
}

// A plain column is named as the statement writes it, as the server names it;
// its declared type still reaches the reader. Anything else keeps its name.
TEST_F(Translated, PlainColumnsAreNamedAsWritten) {
    // One query, the column names the engine must report for it, and the declared type of its
    // first column.
    struct Case {
        const char* tsql;
        std::vector<std::string> names;
        const char* declared;  // of the first column
    };
    // A plain column's name loses its qualifier, brackets or double quotes; AS and the Z = codigo
    // form rename it; * expands to the declared names; a UNION takes its names from its first
    // SELECT. In every case the first column's declared type is varchar(10), from zona or codigo.
    const Case cases[] = {
        {"select zona, count(*) as n from MA_CUENTAS group by zona", {"zona", "n"}, "varchar(10)"},
        {"SELECT c.zona, C.Codigo FROM MA_CUENTAS c WHERE c.zona LIKE 'S%'", {"zona", "Codigo"}, "varchar(10)"},
        {"SELECT [Zona], \"nombre\" FROM MA_CUENTAS", {"Zona", "nombre"}, "varchar(10)"},
        {"SELECT dbo.MA_CUENTAS.codigo FROM dbo.MA_CUENTAS", {"codigo"}, "varchar(10)"},
        {"SELECT DISTINCT TOP 2 zona FROM MA_CUENTAS with(nolock) ORDER BY zona", {"zona"}, "varchar(10)"},
        {"SELECT x.zona FROM (SELECT zona FROM MA_CUENTAS) x", {"zona"}, "varchar(10)"},
        {"SELECT zona AS Region, Z = codigo FROM MA_CUENTAS", {"Region", "Z"}, "varchar(10)"},
        {"SELECT * FROM MA_CUENTAS", {"CODIGO", "NOMBRE", "ZONA"}, "varchar(10)"},
        {"SELECT zona FROM MA_CUENTAS UNION SELECT Nombre FROM MA_CUENTAS ORDER BY zona", {"zona"}, "varchar(10)"},
    };
    // Each case is run with and without the cache, twice each time, so the second pass of the
    // cached run reads the translation back from the cache and must still name and type the
    // columns.
    for (bool cache : {false, true}) {
        db.translator().setStatementCache(cache);
        for (const auto& c : cases) {
            for (int pass = 0; pass < 2; ++pass) {
                // The batch is only translated here and then prepared directly on the handle,
                // because sqlite3_column_name and sqlite3_column_decltype need the prepared
                // statement rather than its rows.
                const auto out = db.translator().translateBatch(c.tsql);
                ASSERT_EQ(out.size(), 1u) << c.tsql;
                sqlite3_stmt* st = nullptr;
                ASSERT_EQ(sqlite3_prepare_v2(db.handle(), out[0].sql.c_str(), -1, &st, nullptr), SQLITE_OK)
                    << sqlite3_errmsg(db.handle()) << " in: " << out[0].sql;
                std::vector<std::string> names;
                for (int i = 0; i < sqlite3_column_count(st); ++i) names.emplace_back(sqlite3_column_name(st, i));
                EXPECT_EQ(names, c.names) << c.tsql;
                // sqlite3_column_decltype gives a null pointer for a result column that is not a
                // plain table column; it becomes an empty string so that the comparison stays
                // defined.
                const char* declared = sqlite3_column_decltype(st, 0);
                EXPECT_EQ(declared ? std::string(declared) : "", c.declared ? c.declared : "") << c.tsql;
                sqlite3_finalize(st);
            }
        }
    }
    // The cache is still on from the last loop; TOP, the alias c, LIKE 'nor%' matched against
    // NORTE with case folded, and ORDER BY must all work together.
    EXPECT_EQ(db.run("SELECT TOP 1 zona FROM MA_CUENTAS c WHERE c.zona LIKE 'nor%' ORDER BY zona"), Rows{"NORTE"});
    EXPECT_THAT(db.errors(), ::testing::IsEmpty());
}

// A batch that changes the data, then a query whose rows show what the change left.
struct ChangeCase {
    const char* name;
    const char* change;
    const char* check;
    Rows rows;
};

class Changes : public Translated, public ::testing::WithParamInterface<ChangeCase> {};

// Errors are checked right after the change, before the check query adds any of its own.
TEST_P(Changes, LeaveTheServersRows) {
    const auto& c = GetParam();
    db.run(c.change);
    EXPECT_THAT(db.errors(), ::testing::IsEmpty());
    EXPECT_EQ(db.run(c.check), c.rows) << c.change;
}

// Some cases traced: UpdateDateTime leaves a count of 0 because CONTROL_ACCESO has no rows to
// update. UpdateAddsNumbers turns 10 into 10 + 12.5 = 22.5. IdentityAndDefaults expects
// length(INGRESO) = 23, the length of "yyyy-mm-dd hh:mm:ss.mmm". EmptyTextIntoNumber stores '' and
// ' ' as 0. In IfNotExistsInserts the second guard finds 'c9' equal to 'C9', so the second INSERT
// is skipped and the first NOMBRE stays.
const ChangeCase kChanges[] = {
    {"DeleteWithoutFrom", "DELETE MV_APLICACION WHERE ID=1", "SELECT COUNT(*) FROM MV_APLICACION", {"0"}},
    {"DeleteWithFrom", "DELETE FROM MV_VIAJES where tc='vj' and idcomprobante='000100000015X'",
     "SELECT COUNT(*) FROM MV_VIAJES", {"3"}},
    {"UpdateDateDayFirst", "UPDATE MV_VIAJES SET FECHA_FINALIZACION='15/03/2013' WHERE ID = 1",
     "SELECT FECHA_FINALIZACION FROM MV_VIAJES WHERE ID = 1", {"2013-03-15 00:00:00.000"}},
    {"UpdateDateTime", "UPDATE CONTROL_ACCESO  SET EGRESO = '15/03/13 10:20' WHERE EGRESO IS NULL AND  ID = 1",
     "SELECT COUNT(*) FROM CONTROL_ACCESO", {"0"}},
    {"UpdateSeveral", " Update mv_viajes set fecha = '16/03/13', IMPORTE=-2  where tc = 'VJ' and idcomprobante = '000100000015X'",
     "SELECT FECHA, IMPORTE FROM MV_VIAJES WHERE ID = 1", {"2013-03-16 00:00:00.000|-2"}},
    {"UpdateAddsNumbers", "UPDATE MV_ASIENTOS SET IMPORTE = IMPORTE + 12.5 WHERE [DEBE-HABER] = 'D'",
     "SELECT IMPORTE FROM MV_ASIENTOS WHERE [NUMERO ASIENTO] = 125", {"22.5"}},
    {"UpdateQuotedNumber", "UPDATE V_TA_CPTE SET X_ULTIMO_NRO =  '16' WHERE CODIGO = '  VJ' AND TALONARIO=1",
     "SELECT typeof(X_ULTIMO_NRO), X_ULTIMO_NRO FROM V_TA_CPTE WHERE CODIGO = '  VJ'", {"integer|16"}},
    {"IdentityAndDefaults", "INSERT INTO CONTROL_ACCESO (USUARIO) VALUES ('ANA')\r\nINSERT INTO CONTROL_ACCESO (USUARIO) VALUES ('LUIS')",
     "SELECT ID, USUARIO, length(INGRESO) FROM CONTROL_ACCESO ORDER BY ID", {"1|ANA|23", "2|LUIS|23"}},
    {"ValuesWithoutColumnList",
     "INSERT INTO CONTROL_ACCESO VALUES ('ANA', '15/03/13 08:00', NULL)",
     "SELECT ID, USUARIO, INGRESO, EGRESO FROM CONTROL_ACCESO", {"1|ANA|2013-03-15 08:00:00.000|NULL"}},
    {"BitDefault", "INSERT INTO MV_VIAJES (TC, IDCOMPROBANTE) VALUES ('VJ', '000100000017X')",
     "SELECT ANULADO FROM MV_VIAJES WHERE IDCOMPROBANTE = '000100000017X'", {"0"}},
    {"EmptyTextIntoNumber", "INSERT INTO MV_ASIENTOS ([NUMERO ASIENTO], IMPORTE) VALUES ('', ' ')",
     "SELECT [NUMERO ASIENTO], IMPORTE FROM MV_ASIENTOS WHERE [DEBE-HABER] IS NULL", {"0|0"}},
    {"TrailingBlanksBeyondLength", "INSERT INTO MA_CUENTAS (CODIGO, ZONA) VALUES ('C5', 'OESTE        ')",
     "SELECT COUNT(*) FROM MA_CUENTAS WHERE ZONA = 'oeste'", {"1"}},
    {"IfNotExistsInserts",
     "if not exists(select * from MA_CUENTAS where CODIGO = 'C9') INSERT INTO MA_CUENTAS (CODIGO,NOMBRE,ZONA) "
     "values ('C9','Nuevo','OESTE')\r\n"
     "if not exists(select * from MA_CUENTAS where CODIGO = 'c9') INSERT INTO MA_CUENTAS (CODIGO,NOMBRE,ZONA) "
     "values ('C9','Otro','OESTE')",
     "SELECT NOMBRE FROM MA_CUENTAS WHERE CODIGO = 'C9'", {"Nuevo"}},
    {"IfExistsUpdates",
     "if exists(select * from mv_viajes  with(nolock)  where TC='VJ' and IDCOMPROBANTE='000100000015X' and "
     "fecha_finalizacion is null)  UPDATE mv_viajes set FECHA_FINALIZACION='16/03/13' where TC='VJ' and "
     "IDCOMPROBANTE='000100000015X'",
     "SELECT FECHA_FINALIZACION FROM MV_VIAJES WHERE ID = 1", {"2013-03-16 00:00:00.000"}},
    {"IfExistsFalseSkips",
     "if exists(select * from MA_CUENTAS where CODIGO = 'ZZ') UPDATE MA_CUENTAS SET ZONA = 'X'",
     "SELECT COUNT(*) FROM MA_CUENTAS WHERE ZONA = 'X'", {"0"}},
    {"TruncateTable", "TRUNCATE TABLE MV_ASIENTOS", "SELECT COUNT(*) FROM MV_ASIENTOS", {"0"}},
    {"AlterTableAdd", "ALTER TABLE dbo.MA_CUENTAS ADD SALDO money Not Null  CONSTRAINT DF_MA_CUENTAS_SALDO DEFAULT (0)",
     "SELECT SALDO FROM MA_CUENTAS WHERE CODIGO = 'C1'", {"0"}},
};

INSTANTIATE_TEST_SUITE_P(Constructs, Changes, ::testing::ValuesIn(kChanges),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- the statement cache: the same rows with it as without it. Each query
// runs twice, the second time from the cache; the rows are written through it.

class CachedQueries : public Queries {
protected:
    // The cache is switched on before the base SetUp is called, not after; otherwise the schema
    // and row batches would load without it.
    void SetUp() override {
        db.translator().setStatementCache(true);
        Translated::SetUp();
    }
};

// The first pass translates and stores each shape, and the second is expected to find it. errors()
// is cumulative, so an error in pass 0 also fails pass 1.
TEST_P(CachedQueries, GiveTheSameRows) {
    const auto& c = GetParam();
    for (int pass = 0; pass < 2; ++pass) {
        EXPECT_EQ(db.run(c.tsql), c.rows) << c.tsql << " pass " << pass;
        EXPECT_THAT(db.errors(), ::testing::IsEmpty());
    }
}

// The same tables as Queries; the suite name CachedQueries keeps these tests apart from the
// uncached ones.
INSTANTIATE_TEST_SUITE_P(Constructs, CachedQueries, ::testing::ValuesIn(kQueries),
                         [](const auto& info) { return std::string(info.param.name); });
INSTANTIATE_TEST_SUITE_P(TopWithRewrites, CachedQueries, ::testing::ValuesIn(kTopWithRewrites),
                         [](const auto& info) { return std::string(info.param.name); });

class CachedChanges : public Changes {
protected:
    // As in CachedQueries, the switch comes before the base SetUp.
    void SetUp() override {
        db.translator().setStatementCache(true);
        Translated::SetUp();
    }
};

// The check runs twice, so its second run also comes from the cache after the change has gone
// through it.
TEST_P(CachedChanges, LeaveTheSameRows) {
    const auto& c = GetParam();
    db.run(c.change);
    EXPECT_THAT(db.errors(), ::testing::IsEmpty());
    EXPECT_EQ(db.run(c.check), c.rows) << c.change;
    EXPECT_EQ(db.run(c.check), c.rows) << c.change;
}

INSTANTIATE_TEST_SUITE_P(Constructs, CachedChanges, ::testing::ValuesIn(kChanges),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- LIKE with a literal prefix searches an index on the column

// The plan's lines for the translation of a query.
std::string planOf(Db& db, const std::string& tsql) {
    // Only the first statement of the translation is explained; out.at(0) throws std::out_of_range
    // when the batch yields none.
    const auto out = db.translator().translateBatch(tsql);
    sqlite3_stmt* st = nullptr;
    // EXPLAIN QUERY PLAN gives one row per step of the plan. Its fourth column, index 3, holds the
    // readable detail, such as "INDEX IX_ART_NOMBRE (NOMBRE>? AND NOMBRE<?)".
    const std::string sql = "EXPLAIN QUERY PLAN " + out.at(0).sql;
    // If prepare fails, the engine's message is returned in place of the plan, so the HasSubstr
    // checks fail and show it.
    if (sqlite3_prepare_v2(db.handle(), sql.c_str(), -1, &st, nullptr) != SQLITE_OK) return sqlite3_errmsg(db.handle());
    // The translation may hold placeholders, such as the limits of a LIKE prefix's range, and
    // these are bound before stepping.
    bindValues(st, out[0].values);
    std::string plan;
    while (sqlite3_step(st) == SQLITE_ROW) plan += reinterpret_cast<const char*>(sqlite3_column_text(st, 3)) + std::string("\n");
    sqlite3_finalize(st);
    return plan;
}

// The rows found through the translated LIKE must be exactly those likeMatch accepts, name by
// name. The names mix case, accents, ß and ÿ, inner and trailing blanks, punctuation and an
// apostrophe, which is where a prefix range built beside the LIKE could cut a name out or let one
// in.
TEST(LikePrefix, FindsExactlyWhatLikeFindsThroughTheIndex) {
    const std::vector<std::string> names = {
        "ART0123", "art0123x", "ÁRT0123 ", "Art0123 b", "ART0122zzz", "ART0124", "ART012", "ARU", "AR",
        "josé", "JOSE PEREZ", "Jose", "JOSÈ", "jos", "josf", "JOSÉ", "ab@", "ABA", "ab@x", "abÿ", "abß", "abßz",
        "abà", "ab ", "ab c", "ab!", "ab", "O'BRIEN", "o'brien s", "ñandú", "NANDU", "nañdu", "z", "",
    };
    const std::vector<std::string> patterns = {
        "ART0123%", "art0123%", "ÁRT%", "árt0123", "JOSÉ%", "jose%", "jos%", "ab@%", "abß%", "abÿ%", "ab %", "ab%",
        "A%", "ART012_%", "ab[cd]%", "O''BRIEN%", "Ñ%", "nan%", "z%", "%0123", "_RT%",
    };
    // Each cache setting gets a fresh database, so the shapes cached in one run never reach the
    // other.
    for (bool cache : {false, true}) {
        Db db;
        db.translator().setStatementCache(cache);
        // The index on NOMBRE gives the prefix range something to search; the plan checks at the
        // end depend on it.
        db.run("CREATE TABLE ART (CODIGO int NOT NULL PRIMARY KEY, NOMBRE varchar(40) NULL)\r"
               "CREATE INDEX IX_ART_NOMBRE ON ART (NOMBRE)");
        std::string batch;
        // Row i gets CODIGO i, so a name's position in the list is its code; quoteLiteral writes
        // each name as a T-SQL text.
        for (size_t i = 0; i < names.size(); ++i)
            batch += "INSERT INTO ART (CODIGO, NOMBRE) VALUES (" + std::to_string(i) + ", " + quoteLiteral(names[i]) + ")\r";
        db.run(batch);
        ASSERT_THAT(db.errors(), ::testing::IsEmpty());
        for (const std::string& p : patterns) {
            std::string value = p;
            // Inside the SQL the pattern's quote is doubled, so before calling likeMatch each ''
            // is turned into one ': "O''BRIEN%" becomes "O'BRIEN%". After the erase at q, the next
            // search starts at q + 1, past the quote that was kept.
            for (size_t q = value.find("''"); q != std::string::npos; q = value.find("''", q + 1)) value.erase(q, 1);
            Rows expected;
            for (size_t i = 0; i < names.size(); ++i)
                if (likeMatch(value, names[i], std::nullopt)) expected.push_back(std::to_string(i));
            // The codes are sorted as texts, so "10" comes before "2"; both sides are sorted the
            // same way, which is all the comparison needs.
            std::sort(expected.begin(), expected.end());
            const std::string like = "NOMBRE LIKE '" + p + "'";
            Rows found = db.run("SELECT CODIGO FROM ART WHERE " + like);
            std::sort(found.begin(), found.end());
            EXPECT_EQ(found, expected) << p << (cache ? " cached" : "");
            // The range beside the LIKE never changes what NOT, OR or a join of conditions find.
            Rows others = db.run("SELECT CODIGO FROM ART WHERE NOT (" + like + ") OR NOMBRE IS NULL");
            // NOT (LIKE) OR IS NULL must find every other row, so the two counts add up to all 34
            // names; a range condition left outside the NOT would make that sum fall short.
            EXPECT_EQ(found.size() + others.size(), names.size()) << p;
            // AND binds tighter than OR, so this reads CODIGO = -1 OR (LIKE AND CODIGO >= 0); no
            // code is -1, so it must find exactly what the LIKE alone found.
            Rows either = db.run("SELECT CODIGO FROM ART WHERE CODIGO = -1 OR " + like + " AND CODIGO >= 0");
            std::sort(either.begin(), either.end());
            EXPECT_EQ(either, expected) << p;
        }
        EXPECT_THAT(db.errors(), ::testing::IsEmpty());
        // In the plan, a literal prefix shows up as a range on the index with two bound limits.
        EXPECT_THAT(planOf(db, "SELECT CODIGO FROM ART WHERE NOMBRE LIKE 'ART0123%'"),
                    ::testing::HasSubstr("INDEX IX_ART_NOMBRE (NOMBRE>? AND NOMBRE<?)"));
        // An alias and a further condition still leave the index searched.
        EXPECT_THAT(planOf(db, "SELECT * FROM ART A WHERE A.NOMBRE LIKE 'josé%' AND CODIGO > 0"),
                    ::testing::HasSubstr("INDEX IX_ART_NOMBRE"));
        // A pattern that starts with a wildcard reads every row, as it must.
        EXPECT_THAT(planOf(db, "SELECT CODIGO FROM ART WHERE NOMBRE LIKE '%0123'"), ::testing::Not(::testing::HasSubstr("NOMBRE>")));
    }
}

// With accents ignored, both 'jose%' and 'JOSÉ%' match the first two rows but not 'Josf', and the
// search still goes through IX_P.
TEST(LikePrefix, AlsoWithoutAccentsInComparisons) {
    Db db;
    db.run("CREATE TABLE P (N varchar(20))\rCREATE INDEX IX_P ON P (N)\r"
           "INSERT INTO P (N) VALUES ('José')\rINSERT INTO P (N) VALUES ('JOSE A')\rINSERT INTO P (N) VALUES ('Josf')");
    // Switched on after the rows are in, so only the queries below are translated without accents.
    db.translator().setAccentInsensitive(true);
    EXPECT_EQ(db.run("SELECT COUNT(*) FROM P WHERE N LIKE 'jose%'"), Rows{"2"});
    EXPECT_EQ(db.run("SELECT COUNT(*) FROM P WHERE N LIKE 'JOSÉ%'"), Rows{"2"});
    EXPECT_THAT(planOf(db, "SELECT N FROM P WHERE N LIKE 'jose%'"), ::testing::HasSubstr("INDEX IX_P"));
}

// Two INSERTs that differ only in their literals must share one translation, and its text must
// carry no literal.
TEST(StatementCache, OneShapeIsTranslatedOnceAndItsValuesBound) {
    const char* table =
        "CREATE TABLE T (K varchar(20) NOT NULL PRIMARY KEY, N int NULL, F datetime NULL, M money NULL, "
        "B bit NOT NULL DEFAULT (0))";
    Db db;
    db.translator().setStatementCache(true);
    db.run(table);
    const auto first = db.translator().translateBatch("INSERT INTO T (K, N, F, M, B) VALUES ('a', 1, '15/03/13', '2.5', 'true')");
    const auto second = db.translator().translateBatch("INSERT INTO T (K, N, F, M, B) VALUES ('it''s', 2, '', '', '0')");
    ASSERT_EQ(first.size(), 1u);
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(first[0].sql, second[0].sql);
    // The shared text contains no quote, so each literal, texts included, was sent as a bound
    // value.
    EXPECT_EQ(first[0].sql.find('\''), std::string::npos) << first[0].sql;
    EXPECT_EQ(first[0].prepared, second[0].prepared);
    // The values follow the column order K, N, F, M, B.
    ASSERT_EQ(second[0].values.size(), 5u);
    EXPECT_EQ(second[0].values[0].text, "it's");
    EXPECT_EQ(second[0].values[1].integer, 2);
    EXPECT_EQ(second[0].values[2].text, "1900-01-01 00:00:00.000");  // an empty date is the server's day zero
    EXPECT_EQ(second[0].values[3].type, BoundValue::Type::Integer);  // a blank number is 0
    EXPECT_EQ(first[0].values[4].integer, 1);                        // 'true' into a bit
    // The CREATE TABLE run before added no shape: two INSERTs, one shape.
    EXPECT_EQ(db.translator().cachedShapes(), 1u);

    // The same batch with and without the cache leaves the same rows.
    const char* batch =
        "INSERT INTO T (K, N, F, M, B) VALUES ('a', 1, '15/03/13', 2.5, 'true')\r"
        "INSERT INTO T (K, N, F, M, B) VALUES ('it''s', 99999999999, '31/12/49 10:30', '', '0')\r"
        "INSERT INTO T (K, N, F, M, B) VALUES (N'Ñandú', -7, NULL, 1e3, 1)\r"
        "INSERT INTO T (K, N, F, M, B) VALUES ('big', 99999999999999999999, '1/2/3', .5, 0)\r"
        "UPDATE T SET M = M + 1 WHERE K = 'ÑANDÚ' OR N IN (1, '99999999999')";
    const char* check = "SELECT K, N, F, M, B, typeof(N), typeof(M) FROM T ORDER BY K";
    // Four rows remain: a, it's, Ñandú and big. The UPDATE reaches 'Ñandú' through 'ÑANDÚ' once
    // case is folded, and it reaches a and it's through the IN list, where '99999999999' must
    // match the stored number just as it does without the cache. The check also compares typeof,
    // so the stored types must agree as well.
    EXPECT_EQ(sameRowsWithAndWithoutCache(db, table, batch, check).size(), 4u);
    // Literals of the select list and ORDER BY stay in the text: they name and order columns.
    const auto q = db.translator().translateBatch("SELECT 'x' AS C, K FROM T WHERE N = 5 ORDER BY 2");
    EXPECT_NE(q[0].sql.find("'x'"), std::string::npos);
    EXPECT_NE(q[0].sql.find("ORDER BY 2"), std::string::npos);
    EXPECT_EQ(q[0].values.size(), 1u);
    // 'ñandú' matches 'Ñandú' once case is folded, and N = 1 finds 'a'; ORDER BY 1 sorts a before
    // Ñandú.
    EXPECT_EQ(db.run("SELECT K FROM T WHERE N = 1 OR K = 'ñandú' ORDER BY 1"), (Rows{"a", "Ñandú"}));
}

// The cache holds 4 shapes. Each pass adds one more OR term, so the twelve queries are twelve
// different shapes; the cache must never keep more than four and must keep exactly four at the
// end.
TEST(StatementCache, HoldsAtMostItsCapacityAndForgetsOnSchemaChanges) {
    Db db;
    db.translator().setStatementCache(true, 4);
    db.run("CREATE TABLE T (A int, B varchar(10))");
    std::string where = "A = 0";
    for (int i = 1; i <= 12; ++i) {
        where += " OR B = '" + std::to_string(i) + "'";
        db.run("SELECT COUNT(*) FROM T WHERE " + where);
        EXPECT_LE(db.translator().cachedShapes(), 4u);
    }
    EXPECT_EQ(db.translator().cachedShapes(), 4u);
    // DROP and CREATE are both DDL, and Db::execute reports each one to the translator, which
    // empties the cache.
    db.run("DROP TABLE T\rCREATE TABLE T (A datetime, B varchar(10))");
    EXPECT_EQ(db.translator().cachedShapes(), 0u);
    // Column A has turned from int into datetime, so a day-first text must now be stored and
    // compared as a date, which a translation kept from before the change would not know.
    db.run("INSERT INTO T (A) VALUES ('15/03/13')");
    EXPECT_EQ(db.run("SELECT A FROM T WHERE A = '15/03/2013'"), Rows{"2013-03-15 00:00:00.000"});
    EXPECT_THAT(db.errors(), ::testing::IsEmpty());
}

// The batch is checked in one pass without keeping its statements prepared:
// only the cache's own statements (one per shape) stay prepared.
TEST(StatementCache, ABatchIsCheckedWithoutHoldingItsStatementsPrepared) {
    // 300 pairs of INSERT and UPDATE between BEGIN and COMMIT make 2 × 300 + 2 = 602 statements.
    // With the cache only its two shapes hold prepared statements, and without it none do. out[1]
    // is the first INSERT, right after BEGIN, and out[600] = 1 + 2 × 299 + 1 is the last UPDATE;
    // the originals lose their CR separator.
    for (bool cache : {false, true}) {
        Db db;
        db.translator().setStatementCache(cache);
        db.run("CREATE TABLE T (A int, B varchar(10))");
        std::string batch = "BEGIN TRAN\r";
        for (int i = 0; i < 300; ++i)
            batch += "INSERT INTO T (A, B) VALUES (" + std::to_string(i) + ", 'x" + std::to_string(i) + "')\r"
                     "UPDATE T SET B = 'y' WHERE A = " + std::to_string(i) + "\r";
        batch += "COMMIT TRAN";
        const auto out = db.translator().translateBatch(batch);
        ASSERT_EQ(out.size(), 602u);
        std::set<sqlite3_stmt*> prepared;
        for (const auto& s : out)
            if (s.prepared) prepared.insert(s.prepared.get());
        EXPECT_EQ(prepared.size(), cache ? 2u : 0u);
        EXPECT_EQ(out[1].original, "INSERT INTO T (A, B) VALUES (0, 'x0')");
        EXPECT_EQ(out[600].original, "UPDATE T SET B = 'y' WHERE A = 299");
        db.run(batch);
        EXPECT_THAT(db.errors(), ::testing::IsEmpty());
        // 300 rows, every B turned into 'y' by its UPDATE, and MAX(A) = 299.
        EXPECT_EQ(db.run("SELECT COUNT(*), MIN(B), MAX(A) FROM T"), Rows{"300|y|299"});
    }
}

// A long IN list is bound item by item; one longer than the engine can bind
// stays written out. Both find the same rows.
TEST(StatementCache, LongInListsAreBound) {
    // Rows K0 to K199, each with N equal to its number.
    Db db;
    db.translator().setStatementCache(true);
    db.run("CREATE TABLE T (K varchar(10) NOT NULL PRIMARY KEY, N int NULL)");
    std::string rows = "BEGIN TRAN\r";
    for (int i = 0; i < 200; ++i)
        rows += "INSERT INTO T (K, N) VALUES ('K" + std::to_string(i) + "', " + std::to_string(i) + ")\r";
    db.run(rows + "COMMIT TRAN");
    // The texts are 'k0', 'k3', 'k6' and so on; with case folded they match K0 to K198 in steps of
    // 3, which is 67 rows. The numbers are 0, 5, 10 and so on; the 40 of them up to 195 match, and
    // excluding K0, whose N is 0, leaves 39.
    for (int items : {5000, 31000}) {
        std::string texts, numbers;
        for (int i = 0; i < items; ++i) {
            texts += (i ? ", 'k" : "'k") + std::to_string(i * 3) + "'";
            numbers += (i ? ", " : "") + std::to_string(i * 5);
        }
        const auto out = db.translator().translateBatch("SELECT COUNT(*) FROM T WHERE K IN (" + texts + ")");
        // At 5000 items each text becomes a bound value; at 31000 the test expects the list to
        // stay in the text, with no values at all.
        EXPECT_EQ(out.at(0).values.size(), items == 5000 ? 5000u : 0u);
        EXPECT_EQ(db.run("SELECT COUNT(*) FROM T WHERE K IN (" + texts + ")"), Rows{"67"}) << items;
        EXPECT_EQ(db.run("SELECT COUNT(*) FROM T WHERE N IN (" + numbers + ") AND K NOT IN ('K0')"), Rows{"39"});
    }
    EXPECT_THAT(db.errors(), ::testing::IsEmpty());
}

TEST(StatementCache, GuardedStatementsKeepTheirTestAndStatementAsOneShape) {
    const char* table = "CREATE TABLE T (K varchar(10) NOT NULL, N int NOT NULL, F datetime NULL)";
    // negate picks the form: IF NOT EXISTS guarding an INSERT, or IF EXISTS guarding an UPDATE of
    // F by K. k is pasted into the literal as given, so a quote in it must already be doubled, as
    // in "it''s".
    const auto guarded = [](const std::string& k, int n, const char* f, bool negate = true) {
        return std::string(negate ? "if not exists" : "if exists") + "(select * from T where K = '" + k +
               "' and N = " + std::to_string(n) + ") " +
               (negate ? "INSERT INTO T (K, N, F) values ( '" + k + "'," + std::to_string(n) + ",'" + f + "')"
                       : "UPDATE T SET F = '" + std::string(f) + "' WHERE K = '" + k + "'");
    };
    Db db;
    db.translator().setStatementCache(true);
    db.run(table);
    const auto first = db.translator().translateBatch(guarded("a", 1, "15/03/13"));
    const auto second = db.translator().translateBatch(guarded("it''s", 2, "31/12/49 10:30"));
    ASSERT_EQ(first.size(), 1u);
    ASSERT_EQ(second.size(), 1u);
    ASSERT_EQ(second[0].then.size(), 1u);
    // Both the guard's query and the guarded INSERT share their prepared statements between the
    // two texts, yet only one shape is counted: the guard and its statement are cached together.
    EXPECT_EQ(first[0].prepared, second[0].prepared);
    EXPECT_EQ(first[0].then.at(0).prepared, second[0].then[0].prepared);
    EXPECT_TRUE(second[0].negate);
    // The guard binds K and N; the INSERT binds K, N and F.
    EXPECT_EQ(second[0].values.size(), 2u);
    ASSERT_EQ(second[0].then[0].values.size(), 3u);
    EXPECT_EQ(second[0].then[0].values[0].text, "it's");
    EXPECT_EQ(second[0].then[0].values[2].text, "2049-12-31 10:30:00.000");
    EXPECT_EQ(db.translator().cachedShapes(), 1u);

    // The same batch with and without the cache leaves the same rows: a guard
    // that holds skips its statement, the other runs it.
    std::string batch;
    // After the guarded INSERTs, the IF EXISTS on a 1 holds and sets F to 16/03/13 on every row
    // with K = 'a', while the one on zz finds nothing and changes nothing.
    for (const auto& [k, n] : std::vector<std::pair<std::string, int>>{{"a", 1}, {"a", 1}, {"A", 1}, {"b", 2}, {"a", 3}})
        batch += guarded(k, n, "15/03/13") + "\r";
    batch += guarded("a", 1, "16/03/13", false) + "\r" + guarded("zz", 1, "17/03/13", false);
    const char* check = "SELECT K, N, F FROM T ORDER BY K, N";
    EXPECT_EQ(sameRowsWithAndWithoutCache(db, table, batch, check).size(), 3u);  // a 1 (not again as A 1), b 2 and a 3
}

// A statement met again is found as its tokens are read, without keeping
// them. Two texts that differ in more than their bindable literals must not
// share a translation: a literal's kind (number or text), a quoted or plain
// name, a LIKE pattern, a TOP count, a type's length, an ORDER BY position.
TEST(StatementCache, StatementsReadAgainShareAShapeOnlyWhenOnlyTheirValuesDiffer) {
    // Each case runs in a database of its own, so shapes never carry over from one case to the
    // next.
    const char* table = "CREATE TABLE T (K varchar(10) NOT NULL PRIMARY KEY, N int NULL, S varchar(10) NULL)";
    const std::string rows = "INSERT INTO T (K, N, S) VALUES ('a', 1, '1')\rINSERT INTO T (K, N, S) VALUES ('b', 2, 'b')\r";
    struct Case {
        const char* first;
        const char* second;
        bool shared;
    };
    // Shared: 5 and 6 are both plain numbers, and N'a' and 'b' are both texts. Not shared: a
    // number against a quoted number, a bracketed or quoted name against a plain one, a different
    // LIKE pattern, TOP count, varchar length or ORDER BY position, an added minus sign, or the
    // same statement with different blanks (N = 1 against N=1).
    const Case cases[] = {
        {"UPDATE T SET N = 5 WHERE K = 'a'", "UPDATE T SET N = 6 WHERE K = 'b'", true},
        {"UPDATE T SET N = 5 WHERE K = 'a'", "UPDATE T SET N = '6' WHERE K = 'b'", false},
        {"UPDATE T SET S = 'x' WHERE S = 1", "UPDATE T SET S = 'x' WHERE S = '1'", false},
        {"UPDATE T SET N = 7 WHERE [K] = 'a'", "UPDATE T SET N = 7 WHERE K = 'a'", false},
        {"UPDATE T SET N = 7 WHERE [K] = 'a'", "UPDATE T SET N = 7 WHERE \"K\" = 'a'", false},
        {"UPDATE T SET N = 8 WHERE K = N'a'", "UPDATE T SET N = 9 WHERE K = 'b'", true},
        {"UPDATE T SET N = 8 WHERE K LIKE 'a%'", "UPDATE T SET N = 8 WHERE K LIKE 'b%'", false},
        {"SELECT TOP 1 K FROM T WHERE N > 0 ORDER BY K", "SELECT TOP 2 K FROM T WHERE N > 0 ORDER BY K", false},
        {"SELECT K, N FROM T WHERE N > 0 ORDER BY 1", "SELECT K, N FROM T WHERE N > 0 ORDER BY 2", false},
        {"SELECT K FROM T WHERE CAST(N AS varchar(1)) = '1'", "SELECT K FROM T WHERE CAST(N AS varchar(2)) = '1'", false},
        {"INSERT INTO T (K, N) VALUES ('c', 3)", "INSERT INTO T (K, N) VALUES ('d', 4)", true},
        {"INSERT INTO T (K, N) VALUES ('c', 3)", "INSERT INTO T (K, N) VALUES ('d', -4)", false},
        {"DELETE FROM T WHERE N = 1", "DELETE FROM T WHERE N=1", false},
        // A query's select list names its columns: its literals stay in the shape.
        {"SELECT 'c', N FROM T WHERE K = 'a'", "SELECT 'd', N FROM T WHERE K = 'a'", false},
        // An INSERT's own SELECT names nothing: its list is bound as VALUES are.
        {"INSERT INTO T (K, N, S) SELECT 'c', 3, 'x'", "INSERT INTO T (K, N, S) SELECT 'd', 4, 'y'", true},
        {"INSERT INTO T (K, N, S) SELECT 'c', 3.5, N'é'", "INSERT INTO T (K, N, S) SELECT N'd', 4.25, 'z'",
         true},
        {"INSERT INTO T (K, N) SELECT 'c', 3", "INSERT INTO T (K, N) SELECT 'd', '4'", false},
        {"INSERT INTO T (K, N) SELECT 'c', 3", "INSERT INTO T (K, N) SELECT 'd', -4", false},
        {"INSERT INTO T (K, N) SELECT 'c' AS K, 3 AS N", "INSERT INTO T (K, N) SELECT 'd' AS K, 4 AS N", true},
        {"INSERT INTO T (K, N) SELECT 'c', (SELECT MAX(N) + 1 FROM T WHERE K = 'a')",
         "INSERT INTO T (K, N) SELECT 'd', (SELECT MAX(N) + 1 FROM T WHERE K = 'b')", true},
        {"INSERT INTO T (K, N) SELECT 'c', (SELECT MAX(N) + 1 FROM T WHERE K = 'a')",
         "INSERT INTO T (K, N) SELECT 'd', (SELECT MAX(N) + 2 FROM T WHERE K = 'a')", false},
        {"INSERT INTO T (K, N, S) SELECT 'c', (SELECT ISNULL(MAX(N), 0) + 1 FROM T WITH (UPDLOCK, HOLDLOCK) "
         "WHERE K = 'a' AND N = 1), NULL",
         "INSERT INTO T (K, N, S) SELECT 'd', (SELECT ISNULL(MAX(N), 0) + 1 FROM T WITH (UPDLOCK, HOLDLOCK) "
         "WHERE K = 'b' AND N = 2), NULL",
         true},
        {"INSERT INTO T (K, N) SELECT 'c', 3 UNION SELECT 'e', 5", "INSERT INTO T (K, N) SELECT 'd', 4 UNION SELECT 'f', 6",
         true},
        {"INSERT INTO T (K, N) SELECT K + 'x', N FROM T WHERE N > 0 ORDER BY 1",
         "INSERT INTO T (K, N) SELECT K + 'y', N FROM T WHERE N > 1 ORDER BY 1", true},
        {"INSERT INTO T (K, N) SELECT K + 'x', N FROM T ORDER BY 1", "INSERT INTO T (K, N) SELECT K + 'x', N FROM T ORDER BY 2",
         false},
        {"INSERT INTO T (K, N) SELECT K + 'x', N FROM T GROUP BY K, N, 1",
         "INSERT INTO T (K, N) SELECT K + 'x', N FROM T GROUP BY K, N, 2", false},
        {"INSERT INTO T (K, N) SELECT TOP 1 K + 'x', N FROM T ORDER BY K",
         "INSERT INTO T (K, N) SELECT TOP 2 K + 'x', N FROM T ORDER BY K", false},
        {"INSERT INTO T (K, N) SELECT TOP (1) K + 'x', N FROM T ORDER BY K",
         "INSERT INTO T (K, N) SELECT TOP (2) K + 'x', N FROM T ORDER BY K", false},
        {"INSERT INTO T (K, S) SELECT 'c', CAST(N AS varchar(1)) FROM T WHERE K = 'a'",
         "INSERT INTO T (K, S) SELECT 'd', CAST(N AS varchar(2)) FROM T WHERE K = 'a'", false},
        {"INSERT INTO T (K, N) SELECT K + 'x', 1 FROM T WHERE K LIKE 'a%'",
         "INSERT INTO T (K, N) SELECT K + 'x', 1 FROM T WHERE K LIKE 'b%'", false},
        {"INSERT INTO T (K, N) SELECT K + 'x', 1 FROM T WHERE K IN (SELECT 'a' FROM T WHERE N = 1)",
         "INSERT INTO T (K, N) SELECT K + 'x', 1 FROM T WHERE K IN (SELECT 'b' FROM T WHERE N = 1)", false},
        {"if not exists (select * from T where K = 'c') INSERT INTO T (K, N) SELECT 'c', 3",
         "if not exists (select * from T where K = 'd') INSERT INTO T (K, N) SELECT 'd', 4", true},
    };
    for (const auto& c : cases) {
        Db db;
        db.translator().setStatementCache(true);
        db.run(table);
        db.run(rows);
        // Twice over, so that the second time round both are found as they are read.
        const std::string batch = std::string(c.first) + "\r" + c.second + "\r" + c.first + "\r" + c.second;
        const auto out = db.translator().translateBatch(batch);
        ASSERT_EQ(out.size(), 4u) << c.first;
        // With the cache on, each statement holds its shape's prepared statement.
        ASSERT_TRUE(out[0].prepared && out[1].prepared) << c.first;
        EXPECT_EQ(out[0].prepared == out[1].prepared, c.shared) << c.first << " / " << c.second;
        for (size_t i : {0u, 1u}) {
            // Each repeat must match its earlier statement in prepared statement, text, original
            // and every bound value's type, text and integer.
            EXPECT_EQ(out[i + 2].prepared, out[i].prepared) << c.first;
            EXPECT_EQ(out[i + 2].sql, out[i].sql) << c.first;
            EXPECT_EQ(out[i + 2].original, out[i].original);
            ASSERT_EQ(out[i + 2].values.size(), out[i].values.size()) << c.first;
            for (size_t v = 0; v < out[i].values.size(); ++v) {
                EXPECT_EQ(out[i + 2].values[v].type, out[i].values[v].type) << c.first;
                EXPECT_EQ(out[i + 2].values[v].text, out[i].values[v].text) << c.first;
                EXPECT_EQ(out[i + 2].values[v].integer, out[i].values[v].integer) << c.first;
            }
        }
        // And the rows they leave or give are those of the translation without
        // the cache (an insert run again fails alike on both).
        Db fresh;
        // fresh, with the cache, and plain, without it, each run the batch from the same start;
        // the rows, the table and the number of errors must agree. The errors cannot be required
        // to be empty, because a batch that inserts the same key twice fails on the repeat.
        fresh.translator().setStatementCache(true);
        fresh.run(table);
        fresh.run(rows);
        Db plain;
        plain.run(table);
        plain.run(rows);
        EXPECT_EQ(fresh.run(batch), plain.run(batch)) << c.first;
        const char* check = "SELECT K, N, S FROM T ORDER BY K";
        EXPECT_EQ(fresh.run(check), plain.run(check)) << c.first;
        EXPECT_EQ(fresh.errors().size(), plain.errors().size()) << c.first;
    }
}

// A statement whose text is, around its literals, that of the shape read
// before it (or of the one that followed that shape last time) is found by its
// text. Where the text goes on after it, a literal is of another kind or
// written otherwise, or anything but a blank or a semicolon follows it, it is
// read token by token: the batch is cut, translated and run as without the
// cache.
TEST(StatementCache, StatementsFoundByTheirTextAreTheStatementsTheirTokensMake) {
    const char* table = "CREATE TABLE T (K varchar(10) NOT NULL PRIMARY KEY, N int NULL, S varchar(10) NULL)";
    const std::string rows = "INSERT INTO T (K, N, S) VALUES ('a', 1, '1')\rINSERT INTO T (K, N, S) VALUES ('b', 2, 'b')\r";
    const char* update = "UPDATE T SET N = 5 WHERE K = 'a'";
    const char* insert = "INSERT INTO T (K, N) SELECT 'c', 3";
    struct Case {
        const char* seen;
        const char* then;
    };
    // Some second texts only swap literals. Others go on further (more conditions, a statement
    // glued on with or without a blank or semicolon, a comment), write a literal differently ('6',
    // N'b', 'b''c', 6.5e1, 6e, .5, two blanks), turn the name S into a longer one (SS, S2, S.X),
    // or stop unfinished (an open quote, an open parenthesis).
    const Case cases[] = {
        {update, "UPDATE T SET N = 6 WHERE K = 'b'"},
        {update, "UPDATE T SET N = 6 WHERE K = 'b' AND N = 3"},
        {update, "UPDATE T SET N = 6 WHERE K = 'b';SELECT K, N FROM T"},
        {update, "UPDATE T SET N = 6 WHERE K = 'b'SELECT K, N FROM T"},
        {update, "UPDATE T SET N = 6 WHERE K = 'b'--the end"},
        {update, "UPDATE T SET N = 6 WHERE K = 'b'/* the end */"},
        {update, "UPDATE T SET N = '6' WHERE K = 'b'"},
        {update, "UPDATE T SET N = 6 WHERE K = N'b'"},
        {update, "UPDATE T SET N = 6 WHERE K = 'b''c'"},
        {update, "UPDATE T SET N = 6.5e1 WHERE K = 'b'"},
        {update, "UPDATE T SET N = 6e WHERE K = 'b'"},
        {update, "UPDATE T SET N = .5 WHERE K = 'b'"},
        {update, "UPDATE T SET N = 6  WHERE K = 'b'"},
        {update, "UPDATE T SET N = 6 WHERE K = 'b' OR K = 'a'"},
        {update, "UPDATE T SET N = 6 WHERE K = 'b' UPDATE T SET N = 7 WHERE K = 'a'"},
        {"UPDATE T SET N = 5 WHERE K = S", "UPDATE T SET N = 6 WHERE K = SS"},
        {"UPDATE T SET N = 5 WHERE K = S", "UPDATE T SET N = 6 WHERE K = S2"},
        {"UPDATE T SET N = 5 WHERE K = S", "UPDATE T SET N = 6 WHERE K = S.X"},
        {"UPDATE T SET N = 5 WHERE K = S", "UPDATE T SET N = 6 WHERE K = SUPDATE T SET N = 7 WHERE K = 'a'"},
        {"UPDATE T SET N = 5 WHERE K = S", "UPDATE T SET N = 6 WHERE K = S;UPDATE T SET N = 7 WHERE K = 'a'"},
        {"SELECT K FROM T WHERE N < 1", "SELECT K FROM T WHERE N < 2"},
        {"SELECT K FROM T WHERE N < 1", "SELECT K FROM T WHERE N <> 2"},
        {"SELECT K FROM T WHERE N < 1", "SELECT K FROM T WHERE N <= 2"},
        {"SELECT K FROM T WHERE N = 1", "SELECT K FROM T WHERE N = 1 ORDER BY K"},
        {"SELECT K FROM T WHERE N = 1", "SELECT K FROM T WHERE N = 1 UNION SELECT S FROM T"},
        {insert, "INSERT INTO T (K, N) SELECT 'd', 4"},
        {insert, "INSERT INTO T (K, N) SELECT 'd', 4 UNION SELECT 'e', 5"},
        {insert, "INSERT INTO T (K, N) SELECT 'd', 4 FROM T WHERE K = 'a'"},
        {"INSERT INTO T (K, N) VALUES ('c', 3)", "INSERT INTO T (K, N) VALUES ('d', 4) SELECT K FROM T"},
        {"DELETE FROM T WHERE N = 1", "DELETE FROM T WHERE N = 2"},
        {"DELETE FROM T WHERE N = 1", "DELETE FROM T WHERE N = 2 AND K = 'b'"},
        {update, "UPDATE T SET N = 6 WHERE K = 'b"},
        {update, "UPDATE T SET N = 6 WHERE K = 'b' AND (N = 2"},
    };
    // The statements as cut, with their values; or the batch's syntax error.
    const auto cut = [](Db& db, const std::string& batch) {
        std::vector<std::string> out;
        try {
            for (const auto& s : db.translator().translateBatch(batch)) out.push_back(s.original);
        } catch (const SyntaxError& e) {
            out.push_back("syntax " + std::to_string(e.native) + " " + e.message);
        }
        return out;
    };
    for (const auto& c : cases) {
        // Read twice, the shape is known and follows itself: the third
        // statement is looked for by its text, and the last after the one
        // before it (with the text's end right after it).
        const std::string batch = std::string(c.seen) + "\r" + c.seen + "\r" + c.then + "\r" + c.seen + " " + c.then;
        Db cached;
        cached.translator().setStatementCache(true);
        Db plain;
        for (Db* db : {&cached, &plain}) {
            db->run(table);
            db->run(rows);
        }
        const auto cutCached = cut(cached, batch);
        // The cut with the cache must equal the cut without it, and a second cut, made with every
        // shape known, must equal the first.
        EXPECT_EQ(cutCached, cut(plain, batch)) << c.then;
        EXPECT_EQ(cut(cached, batch), cutCached) << c.then;  // with every shape known
        // rfind(..., 0) == 0 tests whether the line starts with "syntax"; such a batch would throw
        // from run, so for it only the cut is compared.
        if (cutCached.size() == 1 && cutCached[0].rfind("syntax", 0) == 0) continue;
        EXPECT_EQ(cached.run(batch), plain.run(batch)) << c.then;
        const char* check = "SELECT K, N, S FROM T ORDER BY K";
        EXPECT_EQ(cached.run(check), plain.run(check)) << c.then;
        EXPECT_EQ(cached.errors().size(), plain.errors().size()) << c.then;
    }
}

// The error is in the third statement, and the two INSERTs before it must not run, so only the
// first row remains.
TEST(StatementCache, ASyntaxErrorAnywhereStillRunsNothing) {
    Db db;
    db.translator().setStatementCache(true);
    db.run("CREATE TABLE T (A int)");
    db.run("INSERT INTO T (A) VALUES (1)");
    EXPECT_THROW(db.run("INSERT INTO T (A) VALUES (2)\rINSERT INTO T (A) VALUES (3)\rUPDATE T SET WHERE A = 1"),
                 SyntaxError);
    EXPECT_EQ(db.run("SELECT COUNT(*) FROM T"), Rows{"1"});
}

// A number written right before a word (a stray byte, a letter) is read as a
// number and a word here; the engine reads the two glued as one bad word. The
// cache writes the number as "?n": the text it runs must read as the text
// without it does, whatever follows the number.
TEST(StatementCache, ANumberBeforeAWordReadsAsWithoutTheCache) {
    // Texts in which a number is followed at once by a word or a lone byte, and one in which a
    // number ends with a point.
    const std::string textos[] = {
        "INSERT INTO T(K,M)SELECT'x',1.\xFF",
        "INSERT INTO T(K,M)SELECT'y',2.abc",
        "SELECT 1.\xFF",
        "INSERT INTO T(K,M)VALUES('z',1.)",
    };
    for (const auto& texto : textos) {
        Db plain, cached;
        cached.translator().setStatementCache(true);
        // Each side's record holds the rows or the syntax error of both passes, its error count
        // and the table it leaves; the cached record must equal the plain one.
        std::string resultado[2];
        Db* lados[2] = {&plain, &cached};
        for (int lado = 0; lado < 2; ++lado) {
            Db& db = *lados[lado];
            db.run("CREATE TABLE T (K varchar(10) NOT NULL PRIMARY KEY, M money NULL)");
            for (int pass = 0; pass < 2; ++pass) {  // the second time from the cache
                try {
                    // A run can throw before anything runs, or it can run and record engine
                    // errors; the record captures both outcomes.
                    for (const auto& fila : db.run(texto)) resultado[lado] += fila + ";";
                } catch (const SyntaxError& e) {
                    resultado[lado] += "syntax " + std::to_string(e.native) + ";";
                }
            }
            resultado[lado] += std::to_string(db.errors().size()) + " errors;";
            for (const auto& fila : db.run("SELECT K, M FROM T ORDER BY K")) resultado[lado] += fila + ";";
        }
        EXPECT_EQ(resultado[1], resultado[0]) << texto;
    }
}

// The engine reads ?, ?NNN, :name, @name and $name in a text as parameters of
// its own; the server reads none of them. Each is refused with the server's
// error, with and without the statement cache, and nothing of its batch runs.
struct ParameterCase {
    const char* statement;
    int native;
    const char* message;
};

class EngineParameters : public ::testing::TestWithParam<ParameterCase> {};

TEST_P(EngineParameters, AreRefusedAsTheServerRefusesThem) {
    const ParameterCase& c = GetParam();
    // The batch opens with a valid INSERT of 'z'; the refusal must come before that INSERT runs,
    // so afterwards T holds only 'c'.
    const std::string batch = std::string("INSERT INTO T (K, N, M) VALUES ('z', 9, 1)\r") + c.statement;
    for (const bool cache : {false, true}) {
        Db db;
        db.translator().setStatementCache(cache);
        db.run("CREATE TABLE T (K varchar(10) NOT NULL PRIMARY KEY, N int NULL, M money NULL)\r"
               "INSERT INTO T (K, N, M) VALUES ('c', 3, 2.5)");
        // Each batch is tried twice, so with the cache on the second try meets any shape the first
        // one left.
        for (int pass = 0; pass < 2; ++pass) {
            try {
                db.run(batch);
                // ADD_FAILURE rather than FAIL, so the remaining passes and checks still run.
                ADD_FAILURE() << c.statement << " ran (cache " << cache << ")";
            } catch (const SyntaxError& e) {
                EXPECT_EQ(e.native, c.native) << c.statement;
                EXPECT_EQ(e.message, c.message) << c.statement;
            }
        }
        EXPECT_EQ(db.run("SELECT K FROM T ORDER BY K"), Rows{"c"}) << c.statement;
        EXPECT_THAT(db.errors(), ::testing::IsEmpty());
    }
}

// The engine's markers ?, ?1, :n, $ and $N are refused with 102, naming the token. The undeclared
// @k and @n are refused with 137, naming the variable. A DECLARE and a #temporary table are
// refused with native 0 and a message of this database's own.
INSTANTIATE_TEST_SUITE_P(
    Forms, EngineParameters,
    ::testing::Values(
        ParameterCase{"SELECT K,$N FROM T WHERE N BETWEEN '2' AND 5", 102, "Incorrect syntax near '$N'."},
        ParameterCase{"UPDATE T SET N = $ WHERE K = 'c'", 102, "Incorrect syntax near '$'."},
        ParameterCase{"SELECT K FROM T WHERE N = ?", 102, "Incorrect syntax near '?'."},
        ParameterCase{"SELECT K FROM T WHERE N = ?1 OR N = 3", 102, "Incorrect syntax near '?'."},
        ParameterCase{"DELETE FROM T WHERE N = :n", 102, "Incorrect syntax near ':'."},
        ParameterCase{"IF EXISTS (SELECT 1 FROM T WHERE K = @k) DELETE FROM T", 137,
                      "Must declare the scalar variable \"@k\"."},
        ParameterCase{"INSERT INTO T (K, N) VALUES ('d', @n)", 137, "Must declare the scalar variable \"@n\"."},
        // Declared, it would still run unbound: the batch's variables are no
        // values here.
        ParameterCase{"DECLARE @n int, @m int\rSELECT K FROM T WHERE N = @m", 0,
                      "Variables are not supported by this database."},
        ParameterCase{"SELECT K FROM #T", 0, "Temporary tables are not supported by this database."}));

// A quoted text added to (or subtracted from) a number the translator knows
// the type of is converted to that type as the server converts it, or the
// batch is refused with the server's error before any of it runs (the
// UPDATE put before each statement changes nothing), with and without the
// statement cache.
struct TextNumberCase {
    const char* statement;
    Rows rows;           // of the statement; none where it is refused
    int native;          // 0 where it runs
    const char* message; // for 245, the text in the server's words (kNotInt)
};

// textNumberMessage fills kNotInt's %s with the case's text.
constexpr const char* kNotInt = "Conversion failed when converting the varchar value '%s' to data type int.";
constexpr const char* kNotNumeric = "Error converting data type varchar to numeric.";

const TextNumberCase kTextsMeetNumbers[] = {
    {"SELECT '5' + 1", {"6"}, 0, nullptr},
    {"SELECT 'abc' + 1", {}, 245, "abc"},
    {"SELECT '1899-12-29 06:00' + 2", {}, 245, "1899-12-29 06:00"},
    {"SELECT ' -7 ' + 1", {"-6"}, 0, nullptr},
    {"SELECT '' + 1", {"1"}, 0, nullptr},
    {"SELECT '-' + 1", {}, 245, "-"},
    {"SELECT '1.0' + 1", {}, 245, "1.0"},
    {"SELECT ('abc') + 1", {}, 245, "abc"},
    {"SELECT '3000000000' + 1", {}, 248, "The conversion of the varchar value '3000000000' overflowed an int column."},
    {"SELECT '2147483648' + 0", {}, 248, "The conversion of the varchar value '2147483648' overflowed an int column."},
    {"SELECT '-2147483648' + 0", {"-2147483648"}, 0, nullptr},
    {"SELECT '-2147483649' + 0", {}, 248, "The conversion of the varchar value '-2147483649' overflowed an int column."},
    {"SELECT N'x' + 1", {}, 245, "Conversion failed when converting the nvarchar value 'x' to data type int."},
    {"SELECT 1 - '5'", {"-4"}, 0, nullptr},
    {"SELECT 2-'-5'", {"7"}, 0, nullptr},
    {"SELECT 1 + 'x'", {}, 245, "x"},
    {"SELECT '2' + 1 + 'y'", {}, 245, "y"},
    {"SELECT '1.5' + 1.0", {"2.5"}, 0, nullptr},
    {"SELECT '1.55' + 1.0", {"2.6"}, 0, nullptr},
    {"SELECT '0.99' + 1.0", {"2.0"}, 0, nullptr},
    {"SELECT '9.96' + 10.0", {"20.0"}, 0, nullptr},
    {"SELECT 'abc' + 1.0", {}, 8114, kNotNumeric},
    {"SELECT '' + 1.0", {}, 8114, kNotNumeric},
    {"SELECT '12.5' + 1.0", {}, 8115, "Arithmetic overflow error converting varchar to data type numeric."},
    {"SELECT '1.5' + 3000000000", {"3000000002"}, 0, nullptr},
    {"SELECT 1.5 + 1 + '2.25'", {"4.8"}, 0, nullptr},
    {"SELECT 9.5 + 9.5 + '10.5'", {"29.5"}, 0, nullptr},
    // Money converts texts in ways of its own: left as the engine computes it.
    {"SELECT '1.5' + $1", {"2.5"}, 0, nullptr},
    {"SELECT '01/03/2026' + ''", {"01/03/2026"}, 0, nullptr},
    {"SELECT K, '5' + N, '0.125' + D FROM T WHERE K = 'c'", {"c|8|2.63"}, 0, nullptr},
    {"SELECT 'a' + N FROM T", {}, 245, "a"},
    {"SELECT 'a' + T.D FROM T", {}, 8114, kNotNumeric},
    // Bound by the statement cache: each shape met first with a text that
    // converts, then with one that does not or with a number of another type.
    {"SELECT K FROM T WHERE N = '2' + 1", {"c"}, 0, nullptr},
    {"SELECT K FROM T WHERE N = 'x' + 1", {}, 245, "x"},
    {"SELECT K FROM T WHERE D = '1.5' + 1.0", {"c"}, 0, nullptr},
    {"SELECT K FROM T WHERE D = '1.5' + 1", {}, 245, "1.5"},
    // The text after LIKE stays in the shape, the number is bound.
    {"SELECT K FROM T WHERE K LIKE '1.5' + 1.0", {}, 0, nullptr},
    {"SELECT K FROM T WHERE K LIKE '1.5' + 1", {}, 245, "1.5"},
    {"UPDATE T SET N = '7' + 1 WHERE K = 'c'\rSELECT N FROM T WHERE K = 'c'", {"8"}, 0, nullptr},
    {"UPDATE T SET N = '7a' + 1 WHERE K = 'c'", {}, 245, "7a"},
    {"INSERT INTO T (K, N) VALUES ('d', 'abc' + 1)", {}, 245, "abc"},
    {"IF EXISTS (SELECT 1 FROM T WHERE K = 'c') UPDATE T SET N = '7' + 1 WHERE K = 'c'\rSELECT N FROM T WHERE K = 'c'",
     {"8"}, 0, nullptr},
    {"IF EXISTS (SELECT 1 FROM T WHERE K = 'c') UPDATE T SET N = '7b' + 1 WHERE K = 'c'", {}, 245, "7b"},
    // A number of no type known here (1e3 is a float, and so is a number of
    // 39 digits or more) or a sum past the greatest precision leaves its
    // chain as the engine computes it; the same shape met next in the batch
    // with an int is converted all the same.
    {"SELECT K FROM T WHERE N = '5' + 1e3\rSELECT K FROM T WHERE N = 'x' + 1", {}, 245, "x"},
    {"UPDATE T SET N = '5' + 1e3 WHERE K = 'c'\rUPDATE T SET N = 'abc' + 1 WHERE K = 'c'", {}, 245, "abc"},
    {"SELECT K FROM T WHERE N = '5' + 100000000000000000000000000000000000000\rSELECT K FROM T WHERE N = '5a' + 1",
     {}, 245, "5a"},
    {"SELECT K FROM T WHERE N = 1.0000000000000000000000000000000000000 + 1.0000000000000000000000000000000000000 + '1'"
     "\rSELECT K FROM T WHERE N = 1 + 1 + 'y'",
     {}, 245, "y"},
    {"SELECT K FROM T WHERE N = '2' + 1e0", {"c"}, 0, nullptr},
};

// The server's words for a case: its message, or kNotInt around the text.
std::string textNumberMessage(const TextNumberCase& c) {
    // A 245 message is used whole when it starts with "Conversion failed"; otherwise it is the
    // text to place in kNotInt, so "abc" gives "... the varchar value 'abc' to data type int.". A
    // message for any other native is used as it stands.
    if (c.native != 245 || std::string(c.message).starts_with("Conversion failed")) return c.message;
    std::string m = kNotInt;
    m.replace(m.find("%s"), 2, c.message);
    return m;
}

// Each case runs after an UPDATE that sets z's N to 9, so a refused batch shows up as z still
// holding 1.
void runTextNumberCase(Db& db, const TextNumberCase& c) {
    SCOPED_TRACE(c.statement);
    try {
        const Rows rows = db.run(std::string("UPDATE T SET N = 9 WHERE K = 'z'\r") + c.statement);
        // Reached only when the batch ran, so a case that expected a refusal fails here.
        EXPECT_EQ(c.native, 0) << "ran";
        EXPECT_EQ(rows, c.rows);
    } catch (const SyntaxError& e) {
        EXPECT_EQ(e.native, c.native);
        EXPECT_EQ(e.message, textNumberMessage(c));
    }
    EXPECT_THAT(db.errors(), ::testing::IsEmpty());
    // A refused batch ran nothing, the UPDATE before the statement included.
    EXPECT_EQ(db.run("SELECT N FROM T WHERE K = 'z'"), Rows{c.native ? "1" : "9"});
    // Restores z, c and d to what makeTextNumberTable left, so the next pass or case starts from
    // the same rows.
    db.run("UPDATE T SET N = 1 WHERE K = 'z'\rUPDATE T SET N = 3 WHERE K = 'c'\rDELETE FROM T WHERE K = 'd'");
}

// c holds N 3 and D 2.50; z holds N 1 and D NULL.
void makeTextNumberTable(Db& db) {
    db.run("CREATE TABLE T (K varchar(10) NOT NULL PRIMARY KEY, N int NULL, D decimal(5,2) NULL)\r"
           "INSERT INTO T (K, N, D) VALUES ('c', 3, 2.5)\rINSERT INTO T (K, N) VALUES ('z', 1)");
}

class TextsMeetNumbers : public ::testing::TestWithParam<TextNumberCase> {};

// A fresh table for each cache setting, and each case runs twice on it so that the second pass can
// meet its own shape.
TEST_P(TextsMeetNumbers, AsTheServerConvertsThem) {
    for (const bool cache : {false, true}) {
        SCOPED_TRACE(cache ? "cached" : "not cached");
        Db db;
        db.translator().setStatementCache(cache);
        makeTextNumberTable(db);
        for (int pass = 0; pass < 2; ++pass) runTextNumberCase(db, GetParam());
    }
}

INSTANTIATE_TEST_SUITE_P(Forms, TextsMeetNumbers, ::testing::ValuesIn(kTextsMeetNumbers));

// One cache meets the shapes again with other values (the rows above in order).
TEST(StatementCache, ATextMeetingANumberIsConvertedWhateverTheShapeMetBefore) {
    // One database and one cache for every case, in table order and twice over, so each shape is
    // met after the values of earlier cases are already cached.
    Db db;
    db.translator().setStatementCache(true);
    makeTextNumberTable(db);
    for (int pass = 0; pass < 2; ++pass)
        for (const auto& c : kTextsMeetNumbers) runTextNumberCase(db, c);
}

// A number written right after $ is a money literal: the number.
TEST(StatementCache, MoneyLiteralsAreTheirNumber) {
    // $2.5 is inserted and compared as 2.5, and the cache gives the same rows on the second pass.
    for (const bool cache : {false, true}) {
        Db db;
        db.translator().setStatementCache(cache);
        db.run("CREATE TABLE T (K varchar(10) NOT NULL PRIMARY KEY, M money NULL)\r"
               "INSERT INTO T (K, M) VALUES ('c', $2.5)");
        for (int pass = 0; pass < 2; ++pass) EXPECT_EQ(db.run("SELECT K, M FROM T WHERE M = $2.5"), Rows{"c|2.5"});
        EXPECT_THAT(db.errors(), ::testing::IsEmpty());
    }
}

TEST(StatementCache, ABatchCanBeAbandonedWhileItIsTranslated) {
    Db db;
    db.translator().setStatementCache(true);
    int calls = 0;
    // The callback is asked during translation; from its fourth call on it returns true, and
    // translateBatch throws Interrupted.
    db.translator().setInterrupt([&] { return ++calls > 3; });
    EXPECT_THROW(db.translator().translateBatch("SELECT 1 SELECT 2 SELECT 3 SELECT 4 SELECT 5"), Interrupted);
    // An empty function clears the interrupt; the next batch then translates in full, so an
    // abandoned batch leaves the translator usable.
    db.translator().setInterrupt({});
    EXPECT_EQ(db.translator().translateBatch("SELECT 1 SELECT 2").size(), 2u);
}

// The kinds of a translated batch in order, so whole batches can be compared at once.
std::vector<Kind> kinds(const std::vector<Statement>& batch) {
    std::vector<Kind> k;
    for (const auto& s : batch) k.push_back(s.kind);
    return k;
}

// No semicolons, and blank lines between statements: each statement is cut where the next one
// begins. The batch opens a transaction without closing it, so the COMMIT runs on its own. The new
// row keeps TC '  VJ' with its leading blanks, and the RM application row is deleted, leaving the
// new row as the only one in MV_APLICACION.
TEST_F(Translated, BatchWithoutSeparatorsIsSplit) {
    const std::string batch =
        "BEGIN TRANSACTION \r\r UPDATE V_TA_CPTE SET X_ULTIMO_NRO =  16 WHERE CODIGO = '  VJ' AND TALONARIO=1\r\n"
        " INSERT INTO MV_APLICACION (TC,SUCURSAL,NUMERO,LETRA) VALUES ('  VJ','0001','00000015','X')\r\n"
        "DELETE FROM MV_APLICACION where tc='RM' and numero='00000099'\r\n";
    const auto out = db.translator().translateBatch(batch);
    // UPDATE, INSERT and DELETE are all of kind Modify.
    EXPECT_EQ(kinds(out), (std::vector<Kind>{Kind::Begin, Kind::Modify, Kind::Modify, Kind::Modify}));
    // original is the statement's text without the CR LF that followed it.
    EXPECT_EQ(out[1].original, "UPDATE V_TA_CPTE SET X_ULTIMO_NRO =  16 WHERE CODIGO = '  VJ' AND TALONARIO=1");
    db.run(batch);
    db.run("COMMIT TRANSACTION");
    EXPECT_THAT(db.errors(), ::testing::IsEmpty());
    EXPECT_EQ(db.run("SELECT X_ULTIMO_NRO FROM V_TA_CPTE WHERE CODIGO='  VJ'"), Rows{"16"});
    EXPECT_EQ(db.run("SELECT TC FROM MV_APLICACION"), Rows{"  VJ"});
}

// These statements are only translated, never run: SET NOCOUNT ON and USE are no-ops, USE keeping
// its database name, and the IF EXISTS keeps SELECT 2 as its one guarded statement.
TEST_F(Translated, StatementKinds) {
    const auto out = db.translator().translateBatch(
        "SET NOCOUNT ON USE ZO_BASE COMMIT TRANSACTION ROLLBACK TRAN BEGIN TRAN SELECT 1 "
        "IF EXISTS(SELECT 1) SELECT 2 CREATE TABLE T1 (A int) DROP TABLE T1");
    EXPECT_EQ(kinds(out), (std::vector<Kind>{Kind::NoOp, Kind::NoOp, Kind::Commit, Kind::Rollback, Kind::Begin,
                                             Kind::Query, Kind::IfExists, Kind::Ddl, Kind::Ddl}));
    EXPECT_EQ(out[1].name, "ZO_BASE");
    ASSERT_EQ(out[6].then.size(), 1u);
    EXPECT_EQ(out[6].then[0].kind, Kind::Query);
}

// Arguments lose their N prefix and quotes, bare words such as setupadmin are kept as written, and
// named arguments become @name=value with the blanks around = dropped.
TEST_F(Translated, SystemProceduresKeepTheirArguments) {
    const auto out = db.translator().translateBatch(
        "EXEC  sp_addlogin N'ZO_ZEVUDOVARIDE', 'secret', 'ZO_ZEVUDOVARIDE','Spanish'"
        " EXEC sp_addsrvrolemember N'ANA', sysadmin EXEC sp_addsrvrolemember N'ANA',  setupadmin"
        " EXEC sp_grantdbaccess @loginame = 'ANA' , @name_in_db ='ANA'"
        " EXEC sp_addrolemember N'db_owner', N'ANA'");
    ASSERT_EQ(out.size(), 5u);
    for (const auto& s : out) EXPECT_EQ(s.kind, Kind::SystemProcedure);
    EXPECT_EQ(out[0].name, "sp_addlogin");
    EXPECT_EQ(out[0].arguments, (std::vector<std::string>{"ZO_ZEVUDOVARIDE", "secret", "ZO_ZEVUDOVARIDE", "Spanish"}));
    EXPECT_EQ(out[2].arguments, (std::vector<std::string>{"ANA", "setupadmin"}));
    EXPECT_EQ(out[3].arguments, (std::vector<std::string>{"@loginame=ANA", "@name_in_db=ANA"}));
    EXPECT_EQ(out[4].name, "sp_addrolemember");
}

struct BadCase {
    const char* tsql;
    int native;
};

class SyntaxErrors : public Translated, public ::testing::WithParamInterface<BadCase> {};

// Each batch opens with a valid INSERT of Z1, so after the refusal MA_CUENTAS must still hold its
// four rows.
TEST_P(SyntaxErrors, RunNothingOfTheBatch) {
    const auto& c = GetParam();
    try {
        db.run(c.tsql);
        FAIL() << "no syntax error for " << c.tsql;
    } catch (const SyntaxError& e) {
        EXPECT_EQ(e.native, c.native) << e.message;
        EXPECT_FALSE(e.message.empty());
    }
    EXPECT_EQ(db.run("SELECT COUNT(*) FROM MA_CUENTAS"), Rows{"4"});
}

// 156 is the error near a keyword (SET WHERE), 105 an unclosed quote, and 102 any other bad
// syntax: the misspelt SELEC, an unclosed parenthesis, or an IF on a bare column.
INSTANTIATE_TEST_SUITE_P(
    Batches, SyntaxErrors,
    ::testing::Values(BadCase{"INSERT INTO MA_CUENTAS (CODIGO) VALUES ('Z1')\r UPDATE MA_CUENTAS SET WHERE CODIGO='x'", 156},
                      BadCase{"INSERT INTO MA_CUENTAS (CODIGO) VALUES ('Z1')\r SELECT * FROM MA_CUENTAS WHERE ZONA = 'x", 105},
                      BadCase{"INSERT INTO MA_CUENTAS (CODIGO) VALUES ('Z1')\r DELETE MA_CUENTAS WHERE (CODIGO = 'x'", 102},
                      BadCase{"INSERT INTO MA_CUENTAS (CODIGO) VALUES ('Z1')\r SELEC 1", 102},
                      BadCase{"INSERT INTO MA_CUENTAS (CODIGO) VALUES ('Z1')\r IF CODIGO = 1 SELECT 1", 102},
                      BadCase{"INSERT INTO MA_CUENTAS (CODIGO) VALUES ('Z1')\r INSERT INTO MA_CUENTAS (CODIGO) VALUES ('Z2'", 102},
                      // A part of the rows is refused by name (native 0), not given whole.
                      BadCase{"INSERT INTO MA_CUENTAS (CODIGO) VALUES ('Z1')\r SELECT TOP 50 PERCENT CODIGO FROM MA_CUENTAS", 0},
                      BadCase{"INSERT INTO MA_CUENTAS (CODIGO) VALUES ('Z1')\r SELECT TOP (1000) PERCENT CODIGO FROM MA_CUENTAS", 0}));

// TOP n PERCENT: only 100, as a number however written (leading zeros, a
// fraction of naught, in parentheses), is the whole result; any other part,
// a fraction past it (the server takes 0 to 100) and an expression included,
// is refused by name, and nothing of the batch runs.
TEST_F(Translated, OnlyTheWholeResultIsTakenOfTopPercent) {
    const std::string refused = "TOP ... PERCENT other than TOP 100 PERCENT is not supported by this database.";
    // whole marks the TOP values that are taken as 100 percent.
    const struct {
        const char* top;
        bool whole;
    } cases[] = {
        {"100", true},       {"0100", true},         {"100.00", true},      {"(0100)", true},
        {"10", false},       {"100.5", false},       {"(100.5)", false},    {"(100 - 50)", false},
        {"(50 + 50)", false}, {"1000", false},       {"0", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.top);
        const std::string query =
            std::string("SELECT TOP ") + c.top + " PERCENT CODIGO FROM MA_CUENTAS ORDER BY CODIGO";
        try {
            // A whole case returns all five rows, Z1 included, and Z1 is then deleted, so the
            // count of four at the end holds on both paths.
            const Rows rows = db.run("INSERT INTO MA_CUENTAS (CODIGO) VALUES ('Z1')\r" + query);
            EXPECT_TRUE(c.whole) << "not refused";
            EXPECT_EQ(rows, (Rows{"C1", "C2", "C3", "C4", "Z1"}));
            db.run("DELETE FROM MA_CUENTAS WHERE CODIGO = 'Z1'");
        } catch (const SyntaxError& e) {
            EXPECT_FALSE(c.whole) << e.message;
            EXPECT_EQ(e.native, 0);
            EXPECT_EQ(e.message, refused);
        }
        EXPECT_THAT(db.errors(), ::testing::IsEmpty());
        EXPECT_EQ(db.run("SELECT COUNT(*) FROM MA_CUENTAS"), Rows{"4"});
    }
}

// A chain of conditions deeper than the engine builds its expressions (an OR
// of 1,100 terms, without a parenthesis) is refused as the server refuses
// what is nested too deeply, 191, and nothing of the batch runs.
TEST_F(Translated, AnExpressionTooLargeForTheEngineIsRefusedAsNestedTooDeeply) {
    // X0 and 1,099 more terms, 1,100 in all, in one flat chain.
    std::string chain = "SELECT CODIGO FROM MA_CUENTAS WHERE CODIGO = 'X0'";
    for (int i = 1; i < 1100; ++i) chain += " OR CODIGO = 'X" + std::to_string(i) + "'";
    try {
        db.run("INSERT INTO MA_CUENTAS (CODIGO) VALUES ('Z1')\r" + chain);
        FAIL() << "ran";
    } catch (const SyntaxError& e) {
        EXPECT_EQ(e.native, kNestedTooDeeplyNative) << e.message;
        EXPECT_EQ(e.message, kNestedTooDeeplyMessage);
    }
    EXPECT_THAT(db.errors(), ::testing::IsEmpty());
    EXPECT_EQ(db.run("SELECT COUNT(*) FROM MA_CUENTAS"), Rows{"4"});
}

// Parentheses nested past kMostNesting are refused as the text is read, with
// the server's error, however deep (past any stack's worth of levels), and
// nothing of the batch runs, with and without the statement cache. At the
// bound the translator walks every level; the engine's own parser, which may
// read fewer, refuses such a text with the same error, never another.
TEST(Nesting, PastTheBoundIsRefusedBeforeAnythingWalksIt) {
    // Each form nests a rule that walks the levels: sums, operands, subqueries.
    const auto sums = [](int levels) {
        // Two levels give "SELECT K FROM T WHERE N < 1 + (1 + ('5' + N))".
        std::string text = "SELECT K FROM T WHERE N < ";
        for (int i = 0; i < levels; ++i) text += "1 + (";
        return text + "'5' + N" + std::string(static_cast<size_t>(levels), ')');
    };
    // Two levels give "SELECT K FROM T WHERE N = ((N)) + 0".
    const auto operands = [](int levels) {
        return "SELECT K FROM T WHERE N = " + std::string(static_cast<size_t>(levels), '(') + "N" +
               std::string(static_cast<size_t>(levels), ')') + " + 0";
    };
    // Two levels give "SELECT K FROM T WHERE N IN (SELECT N FROM T WHERE K = 'c' AND N IN (3))";
    // one level is just "N IN (3)".
    const auto subqueries = [](int levels) {
        std::string text = "SELECT K FROM T WHERE N IN ";
        for (int i = 1; i < levels; ++i) text += "(SELECT N FROM T WHERE K = 'c' AND N IN ";
        return text + "(3)" + std::string(static_cast<size_t>(levels - 1), ')');
    };
    for (const bool cache : {false, true}) {
        SCOPED_TRACE(cache ? "cached" : "not cached");
        Db db;
        db.translator().setStatementCache(cache);
        db.run("CREATE TABLE T (K varchar(10) NOT NULL PRIMARY KEY, N int NULL)\rINSERT INTO T (K, N) VALUES ('c', 3)");
        // Each lambda is wrapped in std::function, because each has a type of its own and the list
        // needs a single type.
        for (const auto& nested : {std::function<std::string(int)>(sums), std::function<std::string(int)>(operands),
                                   std::function<std::string(int)>(subqueries)}) {
            // After the checks each form also runs at four levels: the sum is 1 + 1 + 1 + 1 + 5 +
            // 3 = 12, greater than N = 3; N = N + 0 holds; and the subqueries end in N IN (3).
            // Each of them finds c.
            SCOPED_TRACE(nested(1));
            // With validation off, the translator alone must take a text at the bound and give one
            // statement; validation is turned back on for the runs.
            db.translator().setValidation(false);
            EXPECT_EQ(db.translator().translateBatch(nested(kMostNesting)).size(), 1u);
            db.translator().setValidation(true);
            // At the bound the batch may run or be refused; past it, the batch is always refused,
            // and 48000 levels go far beyond the bound.
            for (int levels : {kMostNesting, kMostNesting + 1, 48000}) {
                SCOPED_TRACE(levels);
                try {
                    // The UPDATE first sets N to 9. A refused batch leaves 3, and a batch that ran
                    // is reset to 3 below, so N reads 3 either way.
                    db.run("UPDATE T SET N = 9 WHERE K = 'c'\r" + nested(levels));
                    EXPECT_EQ(levels, kMostNesting) << "ran";
                    db.run("UPDATE T SET N = 3 WHERE K = 'c'");
                } catch (const SyntaxError& e) {
                    EXPECT_EQ(e.native, kNestedTooDeeplyNative);
                    EXPECT_EQ(e.message, kNestedTooDeeplyMessage);
                    // 42000 is the SQLSTATE class for syntax errors and access rule violations.
                    EXPECT_EQ(e.state, "42000");
                }
                EXPECT_THAT(db.errors(), ::testing::IsEmpty());
                EXPECT_EQ(db.run("SELECT N FROM T"), Rows{"3"});
            }
            // Within the engine's own reach the same forms run.
            EXPECT_EQ(db.run(nested(4)), Rows{"c"});
            EXPECT_THAT(db.errors(), ::testing::IsEmpty());
        }
    }
}

TEST_F(Translated, DeclaredTypesAndLengthsKept) {
    const Rows rows = db.run("SELECT name || ':' || type FROM pragma_table_info('MV_VIAJES')");
    EXPECT_THAT(rows, ::testing::Contains("ID:INTEGER"));
    EXPECT_THAT(rows, ::testing::Contains("TC:varchar(4)"));
    EXPECT_THAT(rows, ::testing::Contains("FECHA:datetime"));
    EXPECT_THAT(rows, ::testing::Contains("ANULADO:bit"));
    EXPECT_THAT(rows, ::testing::Contains("IMPORTE:money"));
    EXPECT_THAT(db.run("SELECT type FROM pragma_table_info('MV_APLICACION') WHERE name = 'IMPORTE'"),
                Rows{"decimal(18,4)"});
}

TEST_F(Translated, ConstraintsFailAsTheServerNeedsThem) {
    struct Case {
        const char* tsql;
        int extended;
        const char* text;  // in the message
    };
    // A ZONA of 11 letters exceeds varchar(10) and fails a CHECK. 'c1' repeats the key C1. 'vj'
    // with 000100000015X repeats the (TC, IDCOMPROBANTE) key and is reported as UNIQUE. The last
    // two leave a NOT NULL column empty.
    const Case cases[] = {
        {"INSERT INTO MA_CUENTAS (CODIGO, ZONA) VALUES ('C7', 'ABCDEFGHIJK')", SQLITE_CONSTRAINT_CHECK, kLengthCheckPrefix},
        {"INSERT INTO MA_CUENTAS (CODIGO) VALUES ('c1')", SQLITE_CONSTRAINT_PRIMARYKEY, "MA_CUENTAS.CODIGO"},
        {"INSERT INTO MV_VIAJES (TC, IDCOMPROBANTE) VALUES ('vj', '000100000015X')", SQLITE_CONSTRAINT_UNIQUE, "MV_VIAJES"},
        {"INSERT INTO MV_VIAJES (TC) VALUES ('VJ')", SQLITE_CONSTRAINT_NOTNULL, "IDCOMPROBANTE"},
        {"INSERT INTO V_TA_CPTE (TALONARIO) VALUES (3)", SQLITE_CONSTRAINT_NOTNULL, "CODIGO"},
    };
    // With extended codes on, sqlite3_exec returns codes such as SQLITE_CONSTRAINT_CHECK instead
    // of a bare SQLITE_CONSTRAINT.
    sqlite3_extended_result_codes(db.handle(), 1);
    for (const auto& c : cases) {
        const auto out = db.translator().translateBatch(c.tsql);
        ASSERT_EQ(out.size(), 1u);
        char* err = nullptr;
        // Run directly rather than through Db::run, so the return code and message can be read;
        // the message is freed with sqlite3_free, which also accepts a null pointer.
        const int rc = sqlite3_exec(db.handle(), out[0].sql.c_str(), nullptr, nullptr, &err);
        EXPECT_EQ(rc, c.extended) << c.tsql << ": " << (err ? err : "");
        EXPECT_THAT(err ? std::string(err) : std::string(), ::testing::HasSubstr(c.text)) << c.tsql;
        sqlite3_free(err);
    }
}

// No separator between the INSERT and the SELECT: two statements, one of each kind.
TEST_F(Translated, InsertThenSelectAreTwoStatements) {
    const auto out = db.translator().translateBatch(
        "INSERT INTO MA_CUENTAS (CODIGO) VALUES ('C8') SELECT CODIGO FROM MA_CUENTAS WHERE CODIGO = 'c8'");
    EXPECT_EQ(kinds(out), (std::vector<Kind>{Kind::Modify, Kind::Query}));
}

TEST(TranslatorDdl, KeysIndexesAndViewsAsTheServerKeepsThem) {
    Db db;
    // Foreign keys are off on a new SQLite connection; they are turned on here so that the
    // REFERENCES constraints are enforced.
    sqlite3_exec(db.handle(), "PRAGMA foreign_keys=ON", nullptr, nullptr, nullptr);
    db.run("CREATE TABLE dbo.ZONAS (ZONA varchar(10) NOT NULL, NOMBRE varchar(30) NULL,"
           " CONSTRAINT PK_ZONAS PRIMARY KEY CLUSTERED (ZONA ASC))\r\n"
           "CREATE TABLE dbo.CLIENTES (CODIGO varchar(6) NOT NULL PRIMARY KEY NONCLUSTERED,"
           " ZONA varchar(10) NULL CONSTRAINT FK_CLI_ZONA REFERENCES ZONAS (ZONA), CUIT char(13) NULL,"
           " CONSTRAINT UQ_CLI_CUIT UNIQUE NONCLUSTERED (CUIT),"
           " CONSTRAINT FK_CLI_ZONA2 FOREIGN KEY (ZONA) REFERENCES dbo.ZONAS (ZONA))\r\n"
           "CREATE UNIQUE NONCLUSTERED INDEX IX_CLI_ZONA ON dbo.CLIENTES (ZONA, CODIGO)\r\n"
           "CREATE VIEW dbo.VT_CLIENTES AS SELECT C.CODIGO, Z.NOMBRE AS ZONA FROM dbo.CLIENTES C"
           " LEFT OUTER JOIN dbo.ZONAS Z ON Z.ZONA = C.ZONA\r\n"
           "INSERT INTO ZONAS (ZONA, NOMBRE) VALUES ('SUR', 'Zona sur')\r\n"
           "INSERT INTO CLIENTES (CODIGO, ZONA, CUIT) VALUES ('000101', 'sur', '20-1')");
    EXPECT_THAT(db.errors(), ::testing::IsEmpty());
    EXPECT_EQ(db.run("SELECT CODIGO, ZONA FROM VT_CLIENTES"), Rows{"000101|Zona sur"});
    db.run("INSERT INTO CLIENTES (CODIGO, ZONA) VALUES ('000102', 'NORTE')");  // no such zone
    db.run("INSERT INTO CLIENTES (CODIGO, CUIT) VALUES ('000103', '20-1')");   // the same CUIT
    db.run("INSERT INTO ZONAS (ZONA) VALUES ('Sur ')");                       // the same key
    // All three fail: NORTE names no zone, the CUIT repeats, and 'Sur ' equals 'SUR' once case and
    // trailing blanks are folded.
    ASSERT_EQ(db.errors().size(), 3u);
    EXPECT_THAT(db.errors()[0], ::testing::HasSubstr("FOREIGN KEY"));
    EXPECT_THAT(db.errors()[1], ::testing::HasSubstr("UNIQUE"));
    EXPECT_THAT(db.errors()[2], ::testing::HasSubstr("UNIQUE"));
    // DROP INDEX uses the table.index form; the error count staying at 3 shows that all three
    // drops succeeded.
    db.run("DROP VIEW dbo.VT_CLIENTES\r\nDROP INDEX CLIENTES.IX_CLI_ZONA\r\nDROP TABLE dbo.CLIENTES");
    EXPECT_EQ(db.errors().size(), 3u);
    EXPECT_EQ(db.run("SELECT COUNT(*) FROM sqlite_schema WHERE name IN ('VT_CLIENTES', 'IX_CLI_ZONA', 'CLIENTES')"),
              Rows{"0"});
}

// T2 is dropped and recreated with F as datetime, and the second INSERT must store a date, so the
// type learned for the first T2 must have been forgotten.
TEST_F(Translated, ColumnTypesAreForgottenAfterSchemaChanges) {
    db.run("CREATE TABLE T2 (F varchar(10))");
    db.run("INSERT INTO T2 (F) VALUES ('15/03/13')");
    db.run("DROP TABLE T2");
    db.run("CREATE TABLE T2 (F datetime)");
    db.run("INSERT INTO T2 (F) VALUES ('15/03/13')");
    EXPECT_THAT(db.errors(), ::testing::IsEmpty());
    EXPECT_EQ(db.run("SELECT F FROM T2"), Rows{"2013-03-15 00:00:00.000"});
}

TEST(TranslatorAccents, CanCompareWithoutAccents) {
    Db db;
    db.run("CREATE TABLE P (N varchar(20))\rINSERT INTO P (N) VALUES ('José')");
    // By default accents count, so 'José' is not 'JOSE'; after setAccentInsensitive(true) the two
    // are equal.
    EXPECT_EQ(db.run("SELECT COUNT(*) FROM P WHERE N = 'JOSE'"), Rows{"0"});
    db.translator().setAccentInsensitive(true);
    EXPECT_EQ(db.run("SELECT COUNT(*) FROM P WHERE N = 'JOSE'"), Rows{"1"});
}

}  // namespace
