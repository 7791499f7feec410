#pragma once
// Writes that stand or fall together, and the builders of their SQL text.
//
// A ScriptSQL is a list of statements (blank elements are skipped) that
// GActualizarDatoScript sends to the business database as one transaction.
// Statements are assembled from CampoValor pairs collected in gCampos by
// AgregaCampo and turned into INSERT or UPDATE text by ArmaSentencia or
// GeneraInsert. Values always reach the text through the quoting of the
// data-access class: embedded quotes are doubled, never dropped.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/runtime/arrays.h"
#include "platform/runtime/errors.h"
#include "platform/runtime/variant.h"

namespace ModGlobal {

// Statement texts in execution order; any lower bound.
using ScriptSQL = vbrt::VbArray<std::string>;

// One column of a statement being assembled: the column name and its value as
// SQL text (quoted text, a number with a decimal point, or "Null").
struct CampoValor {
    std::string Campo;
    std::string Valor;
};
using ArregloCampos = vbrt::VbArray<CampoValor>;

// Texts indexed (group, field), as ArmaCondicion reads its values.
using MatrizTexto = vbrt::VbArray<vbrt::VbArray<std::string>>;

// The shared array in which one statement at a time is assembled. A statement
// must be finished before another routine starts filling it; RegistraAccionCpte
// overwrites it and leaves it erased.
extern ArregloCampos gCampos;

// Runs the non-blank statements of Script as one batch between
// "BEGIN TRANSACTION " and "COMMIT TRANSACTION" on gDB(). When the server
// reports any error the batch is rolled back, an AUX_ERR row is written and,
// with MuestraMensaje, a box titled "Aviso al Operador!" lists the errors. A
// duplicate key (2627) or a constraint failure (547) is passed back without a
// box when asked. A COMMIT the server refuses is reported (abort, retry,
// ignore); unless a retry commits it, the batch is rolled back and counts as
// failed. The runner never leaves a transaction of its own open.
//   HuboError       true when the batch did not commit
//   NroError        native number of the first error, 0 on success; unchanged
//                   when there was nothing to run
//   ScriptEjecutado the batch text as sent
//   MensajeError    the errors' text; assigned only when the batch failed
void GActualizarDatoScript(const ScriptSQL& Script, bool& HuboError, int32_t& NroError,
                           bool IgnoraClaveDuplicada, bool IgnoraRestriccion, std::string& ScriptEjecutado,
                           std::string& MensajeError, bool MuestraMensaje);

// One statement of a guarded batch. A guarding statement changes a voucher's or
// a run's state from the state it names in its WHERE (`... and IdReparto = -1`):
// when another workstation got there first it changes no row.
struct PasoGuardado {
    std::string Sentencia;
    bool Guarda = false;  // the batch goes on only if it changed at least one row
};

// Sends Pasos in order as one transaction, as GActualizarDatoScript does, each
// guarding step on its own so the rows it changed can be read. After a guarding
// step that changed no row nothing else is sent and the transaction is rolled
// back without a box or an AUX_ERR row: false, HuboError false and PasoSinFilas
// the index of that step. A refusal by the database is handled as
// GActualizarDatoScript handles it (HuboError, NroError, the AUX_ERR row, the box
// unless MuestraMensaje is false) and gives false. True when all was committed
// (or there was nothing to send). detalle::alEnviarLote sees the whole text once,
// before the first send; that text, as the AUX_ERR row keeps it, has each
// statement on a line of its own.
bool GActualizarDatoScriptGuardado(const std::vector<PasoGuardado>& Pasos, bool& HuboError, int32_t& NroError,
                                   long& PasoSinFilas, bool IgnoraClaveDuplicada = false,
                                   bool IgnoraRestriccion = false, bool MuestraMensaje = true);

// Appends a column to gCampos (Primero starts a new array). Valor becomes SQL
// text through DB_Dll::SQLValue with Tipo ("'" quoted, "@" a number, "" as it
// stands); a value "null" in any case becomes Null.
void AgregaCampo(const std::string& Campo, const vbrt::Variant& Valor, const std::string& Tipo = "'",
                 bool Primero = false);

// Appends an INSERT (EsUpdate false) or UPDATE of Tabla built from Campos to
// Sentencias, followed by one blank element; Sentencias is 0-based afterwards.
// An UPDATE's Condicion gets " WHERE " in front when it lacks the word (the
// variable receives it). Campos is reset to one empty element unless
// ConservaCampos.
void ArmaSentencia(ArregloCampos& Campos, ScriptSQL& Sentencias, const std::string& Tabla, bool EsUpdate,
                   std::string& Condicion, bool ConservaCampos = false);
void ArmaSentencia(ArregloCampos& Campos, ScriptSQL& Sentencias, const std::string& Tabla, bool EsUpdate = false,
                   const std::string& Condicion = "", bool ConservaCampos = false);

// Appends "(columns) VALUES (values)" of Campos to Sentencia; Borra erases Campos.
void GeneraInsert(std::string& Sentencia, ArregloCampos& Campos, bool Borra = false);

// Campo + Operador + each value of Valores (element 0 always, the others
// skipped when blank and OmiteVacios), joined by Conector, each value between
// Delimitador (a quote delimiter doubles the quotes inside the value); with
// IncluyeNulos (Null counts as false) also Campo + " is null ". No parentheses.
// A list that cannot be read gives "1=0", which matches no row, after an error
// report: a filter that failed must never widen to every row.
std::string ArmaCondicionIN(const std::string& Campo, const std::string& Operador,
                            const vbrt::VbArray<std::string>& Valores, const std::string& Conector,
                            const std::string& Delimitador, const vbrt::Variant& IncluyeNulos, bool OmiteVacios);

// One " ( ... )" group per first index of Valores, joined by ConectorGrupos;
// within a group Campos(i) + Operadores(i) + delimited Valores(g, i) joined by
// Conector, for every field but the last element of Campos (callers declare
// one spare). Failure: "1=0" after an error report, as ArmaCondicionIN.
std::string ArmaCondicion(const vbrt::VbArray<std::string>& Campos, const vbrt::VbArray<std::string>& Operadores,
                          const MatrizTexto& Valores, const std::string& Conector, const std::string& ConectorGrupos,
                          const std::string& Delimitador);

// The first index from Desde to the upper bound whose element equals Texto
// without regard to case; -1 when none.
int16_t PosicionEnArreglo(const vbrt::VbArray<std::string>& Arreglo, const std::string& Texto, int16_t Desde = 0);

// The message of a typical save error (conversion 3421 or native 1010, nulls
// 515, duplicate key 2627: returns 0), or the error report of any other error
// with the routine "Actualizar Datos" (returns 3, 4 or 5, otherwise 0). Campo
// names the field being written.
int16_t ManejaErrorGrabacion(const vbrt::Error& Err, const std::string& Campo);

// Writes one AUX_ERR row (program, date, number, description cut to 250
// characters, statement, computer, login); never fails towards the caller.
void RegistraErrorSQL(const std::string& SQL, int32_t NroError, const std::string& Descripcion);

// Writes one V_MV_CPTEACCIONES row of a voucher action ('A' alta, else 'M'
// modificación, else 'B' baja) through gCampos, which it leaves erased; never
// fails towards the caller.
void RegistraAccionCpte(const std::string& TC, const std::string& IdComprobante, const std::string& IdComplemento,
                        bool Alta, bool Modificacion, bool Baja, const std::string& Comentario);
// The statement RegistraAccionCpte runs, for a change that writes its
// action-log row in its own transaction (the row then stands or falls with the
// change); built the same way, through gCampos, which it leaves erased. Blank
// when it could not be built.
std::string SentenciaAccionCpte(const std::string& TC, const std::string& IdComprobante,
                                const std::string& IdComplemento, bool Alta, bool Modificacion,
                                const std::string& Comentario);

namespace detalle {
// Called by the runner right before it reads the errors its batch left; a test
// stands a failure in at that point with it. Empty in the program.
extern std::function<void()> alLeerErroresDelLote;
// Called by the runner with each batch's text right before it is sent; tools
// that measure or replay what a routine writes read it. Empty in the program.
extern std::function<void(const std::string&)> alEnviarLote;
}  // namespace detalle

}  // namespace ModGlobal
