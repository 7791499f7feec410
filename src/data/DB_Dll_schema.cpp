// Schema checks (does a table or column exist, how long a text each column
// holds, add a missing column) and the routines that take object names and
// file paths apart.
#include "data/DB_Dll.h"
#include "data/lecturas_fallidas.h"
#include "platform/db/ado_constants.h"
#include "platform/db/field_types.h"
#include "platform/runtime/text.h"

namespace {

using vbrt::Compare;

// Walks a schema rowset for a row whose column, trimmed, names the object. A
// schema that was not read (its failure passed over) finds nothing.
bool hayFila(const ado::RecordsetPtr& rs, const char* columna, const std::string& nombre) {
    if (!rs || rs->Eof()) return false;
    const std::string buscado = vbrt::trim(nombre);
    for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext())
        if (vbrt::equalsText(vbrt::trim(rs->Fields(columna).Value().textOrEmpty()), buscado)) return true;
    return false;
}

// The schema checks report through the main object whichever object runs them.
// A read not retried counts as failed: what it found is no answer.
vbrt::ErrorPolicy reportaEnGDB(const char* rutina) {
    return [rutina](const vbrt::Error& e) {
        const auto respuesta = static_cast<vbrt::Answer>(gDB().TratamientoErrores(e, 18, std::string(rutina)));
        if (respuesta != vbrt::Answer::Retry) data::anotaLecturaFallida(e.description);
        return respuesta;
    };
}

}  // namespace

bool DB_Dll::ExisteTablaDB(const std::string& Tabla) {
    bool existe = false;
    ado::RecordsetPtr rs;
    vbrt::runSteps({[&] { rs = gCnn->OpenSchema(ado::adSchemaTables); },
                    [&] { existe = hayFila(rs, "TABLE_NAME", Tabla); }},
                   reportaEnGDB("VerificaCampos"));
    return existe;
}

bool DB_Dll::ExisteCampoDB(const std::string& Tabla, const std::string& Campo) {
    // The Oracle schema is not asked: every column is taken to be there.
    if (vbrt::inStr(gDB().gProveedor, "ORACLE", Compare::Text) > 0) return true;
    bool existe = false;
    ado::RecordsetPtr rs;
    vbrt::runSteps(
        {[&] {
             rs = gCnn->OpenSchema(ado::adSchemaColumns,
                                   {vbrt::Variant(gDBName), vbrt::Variant(), vbrt::Variant(Tabla), vbrt::Variant()});
         },
         [&] { existe = hayFila(rs, "COLUMN_NAME", Campo); }},
        reportaEnGDB("VerificaCampos"));
    return existe;
}

std::map<std::string, long> DB_Dll::LargosCamposDB(const std::string& Tabla) {
    std::map<std::string, long> largos;
    if (vbrt::inStr(gDB().gProveedor, "ORACLE", Compare::Text) > 0) return largos;
    ado::RecordsetPtr rs;
    vbrt::runSteps(
        {[&] {
             rs = gCnn->OpenSchema(ado::adSchemaColumns,
                                   {vbrt::Variant(gDBName), vbrt::Variant(), vbrt::Variant(Tabla), vbrt::Variant()});
         },
         [&] {
             if (!rs) return;  // the schema was not read (its failure was passed over): no lengths known
             for (; !rs->Eof(); rs->MoveNext()) {
                 const long tipo = vbrt::clng(rs->Fields("DATA_TYPE").Value());
                 const vbrt::Variant largo = rs->Fields("CHARACTER_MAXIMUM_LENGTH").Value();
                 if (!ado::isTextType(tipo) || largo.isNull() || vbrt::clng(largo) <= 0) continue;
                 largos[vbrt::ucase(vbrt::trim(rs->Fields("COLUMN_NAME").Value().textOrEmpty()))] = vbrt::clng(largo);
             }
         }},
        reportaEnGDB("LargosCamposDB"));
    return largos;
}

bool DB_Dll::VerCampoDB(const std::string& Tabla, const std::string& Campo, bool Agregar, const std::string& Tipo,
                        bool PermiteNulos, const std::optional<vbrt::Variant>& ValorDefault) {
    if (!ExisteTablaDB(Tabla)) return true;
    if (!ExisteCampoDB(Tabla, Campo) && Agregar) AddField(Tabla, Campo, Tipo, PermiteNulos, ValorDefault);
    return true;
}

void DB_Dll::AddField(const std::string& Tabla, const std::string& Campo, const std::string& Tipo, bool PermiteNulos,
                      const std::optional<vbrt::Variant>& ValorDefault) {
    vbrt::runSteps({[&] {
                       const std::string nulos = PermiteNulos ? " Null " : " Not Null ";
                       std::string porDefecto;
                       if (ValorDefault)
                           porDefecto = " CONSTRAINT DF_" + vbrt::trim(Tabla) + "_" + vbrt::trim(Campo) +
                                        " DEFAULT (" + vbrt::cstr(*ValorDefault) + ")";
                       std::string sql = "ALTER TABLE dbo." + Tabla + " ADD " + Campo + " " + Tipo + nulos + porDefecto;
                       long filas = 0;
                       EjecutaConsultaSQL(sql, filas);
                   }},
                   reportaEnGDB("errAddField"));
}

std::string DB_Dll::StripOwner(std::string& rsTblName) {
    const long punto = vbrt::inStr(rsTblName, ".");
    if (punto > 0) rsTblName = vbrt::mid(rsTblName, punto + 1);
    return rsTblName;
}

std::string DB_Dll::stSTF(std::string& rsName, int16_t rnPart) {
    const long punto = vbrt::inStr(rsName, ".");
    if (vbrt::inStr(rsName, ".", Compare::Binary, punto + 1) > 0) return StripOwner(rsName);
    if (rnPart != 0) return vbrt::mid(rsName, punto + 1);
    return vbrt::left(rsName, punto - 1);  // no "." here is an invalid argument
}

std::string DB_Dll::AddBrackets(const std::string& rObjName) {
    if (vbrt::left(rObjName, 1) != "[" && vbrt::inStr(rObjName, " ") > 0) return "[" + rObjName + "]";
    return rObjName;
}

std::string DB_Dll::StripConnect(const std::string& rsTblName) {
    const long marca = vbrt::inStr(rsTblName, "->");
    if (marca == 0) return rsTblName;
    return vbrt::left(rsTblName, marca - 2);
}

std::string DB_Dll::StripBrackets(const std::string& rsObjName) {
    if (vbrt::left(rsObjName, 1) != "[") return rsObjName;
    return vbrt::mid(rsObjName, 2, vbrt::len(rsObjName) - 2);
}

std::string DB_Dll::StripFileName(const std::string& rsFileName) {
    try {
        const long barra = vbrt::inStrRev(rsFileName, "\\");
        return barra > 0 ? vbrt::left(rsFileName, barra - 1) : std::string();
    } catch (const vbrt::Error&) {
        return {};
    }
}
