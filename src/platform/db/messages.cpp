/*
 * Gives the Spanish descriptions of the layer's own error numbers and raises them as runtime
 * errors with the source "ADODB". The text is looked up by number for each raise. A number without
 * its own text gets a generic sentence that contains the number.
 */
#include "platform/db/messages.h"

#include "platform/db/ado_constants.h"
#include "platform/runtime/errors.h"

namespace ado {

std::string adoDescription(int32_t number) {
    switch (number) {
    case err::BadArguments:
        return "Los argumentos son incorrectos, están fuera del intervalo aceptable o están en "
               "conflicto.";
    case err::NoCurrentRecord:
        return "BOF o EOF es True, o el registro actual se eliminó. La operación solicitada "
               "requiere un registro actual.";
    case err::OperationNotAllowedInContext:
        return "No se permite realizar esta operación en este contexto.";
    case err::NotSupported:
        return "El objeto o el proveedor no admite la operación pedida (un conjunto de registros "
               "de solo lectura, o cuya consulta no lee una sola tabla, no admite cambios).";
    case err::ItemNotFound:
        return "No se encontró el elemento en la colección que corresponde al nombre o al "
               "ordinal pedido.";
    case err::WrongValueType:
        return "La aplicación usa un valor de tipo incorrecto para la operación actual.";
    case err::ObjectClosed:
        return "No se permite realizar esta operación si el objeto está cerrado.";
    case err::ObjectOpen:
        return "No se permite realizar esta operación si el objeto está abierto.";
    case err::ProviderNotFound:
        return "No se encontró el proveedor de datos de la cadena de conexión.";
    case err::ConnectionInvalid:
        return "No se puede usar la conexión para realizar esta operación. Está cerrada o no "
               "es válida en este contexto.";
    case err::RowNotFoundForUpdate:
        return "No se encontró la fila para actualizarla. Algunos valores pueden haber cambiado "
               "desde la última lectura.";
    // A number with no text of its own still gets one: 5 gives "Error de acceso a datos 5."
    default:
        return "Error de acceso a datos " + std::to_string(number) + ".";
    }
}

// Every layer error raised through here carries the text from adoDescription and kSourceAdo as its
// source.
void raiseAdo(int32_t number) { vbrt::raise(number, adoDescription(number), kSourceAdo); }

}  // namespace ado
