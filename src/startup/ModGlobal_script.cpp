// The script runner, the statement builders and the two audit rows.
#include "startup/ModGlobal_script.h"

#include "data/DB_Dll.h"
#include "data/dialect.h"
#include "data/transaccion.h"
#include "platform/components/shared.h"
#include "platform/components/sistema.h"
#include "platform/components/utilidades.h"
#include "platform/db/ado_constants.h"
#include "platform/runtime/format.h"
#include "platform/runtime/process.h"
#include "platform/runtime/text.h"
#include "platform/ui/answerer.h"
#include "startup/ModGlobal_errors.h"
#include "startup/ModGlobal_startup.h"

namespace ModGlobal {

ArregloCampos gCampos;

namespace detalle {
std::function<void()> alLeerErroresDelLote;
std::function<void(const std::string&)> alEnviarLote;
}

namespace {

const std::string kCR = "\r";
const std::string kCRLF = "\r\n";

// "native : description" and a line end, as the runner lists provider errors.
std::string lineaError(int32_t nativo, const std::string& descripcion) {
    return std::to_string(nativo) + " : " + descripcion + kCRLF;
}

// Rolls back whatever the batch left open; nothing of it is reported.
void deshaceSinAviso() {
    try {
        data::terminaTransaccion(data::FinTransaccion::Deshace);
    } catch (const vbrt::Error&) {
    }
}

std::string fechaHora() { return vbrt::format(vbrt::now(), "dd/mm/yy hh:mm"); }

// A value between the delimiter; a quote delimiter doubles the quotes inside.
std::string delimita(const std::string& valor, const std::string& delimitador) {
    if (delimitador.find('\'') == std::string::npos) return delimitador + valor + delimitador;
    return delimitador + vbrt::replace(valor, "'", "''") + delimitador;
}

// A condition that could not be built matches nothing: the operator is told and
// no filter silently widens to every row.
std::string condicionFallida(const vbrt::Error& e, const char* rutina) {
    ReportaError(e, ui::vbCritical + ui::vbOKOnly, std::string(rutina));
    return "1=0";
}

}  // namespace

namespace {

// A statement of the batch by its index, and whether it guards; the texts are
// read where they stand, never copied into a list of their own.
struct Fuente {
    std::function<size_t()> cuantos;  // asked when the batch is assembled
    std::function<const std::string&(size_t)> texto;
    std::function<bool(size_t)> guarda;
};

// Only blanks, or nothing: a statement left out of the batch.
bool enBlanco(const std::string& s) { return s.find_first_not_of(' ') == std::string::npos; }

bool finDeLinea(char c) { return c == '\r' || c == '\n'; }

// Sends the steps of one transaction and settles it; the body of both runners.
// The text before the first guarding step goes with "BEGIN TRANSACTION "; each
// guarding step goes alone, so the rows it changed are its own; the plain
// steps between guards go together.
bool correPasos(const Fuente& fuente, bool& HuboError, int32_t& NroError, long& PasoSinFilas,
                bool IgnoraClaveDuplicada, bool IgnoraRestriccion, std::string* ScriptEjecutado,
                std::string& MensajeError, bool MuestraMensaje) {
    HuboError = false;
    PasoSinFilas = -1;
    DB_Dll& db = gDB();
    struct Envio {
        std::string texto;
        long paso = -1;  // the guarding step it carries, -1 for plain text
    };
    std::vector<Envio> envios;
    size_t siguiente = 0;  // the text being sent or read
    bool leyendo = false;  // it was sent; its errors are still to be read
    long filas = 0;        // rows the last text changed
    // The batch as built, for the hook, the caller and the error log: the texts
    // joined, handed over to the caller's copy when there is one (a text may be
    // rewritten as it is sent, so the text sent is never the one kept).
    std::string lote, mensaje;
    const std::string* armado = &lote;
    int32_t nro = 0;
    bool enviado = false;     // the batch reached the server
    bool abierta = false;     // its transaction may still be open there
    bool fallido = false;     // the batch's own errors were read: rolled back, logged, shown
    bool sinFilas = false;    // a guarding step changed no row: rolled back, nothing said
    bool confirmado = false;  // the COMMIT went through
    // The COMMIT's failure, for the results when it is not retried successfully.
    int32_t nroConfirmacion = 0;
    std::string textoConfirmacion;
    vbrt::Error ultimo;

    // Reads the errors the last text left; true when there were any.
    auto leeErrores = [&] {
        auto& errores = db.gCnn->Errors();
        const long n = errores.Count();
        if (n == 0) return false;
        nro = errores[0].NativeError;
        fallido = HuboError = true;
        mensaje.clear();
        if (n == 1) {
            mensaje = lineaError(errores[0].NativeError, errores[0].Description);
            MensajeError = mensaje;
        } else {
            // The last entry is the provider's closing notice.
            for (long i = 0; i <= n - 2; ++i) {
                mensaje += lineaError(errores[i].NativeError, errores[i].Description);
                MensajeError = mensaje;
            }
        }
        if ((IgnoraClaveDuplicada && nro == 2627) || (IgnoraRestriccion && nro == 547)) {
            MensajeError = errores[0].Description;
            mensaje.clear();
        }
        errores.Clear();
        return true;
    };

    vbrt::runSteps(
        {
            [&] {
                envios.clear();
                // The first plain text opens the transaction; it is built in
                // place behind that opening, and each text is moved, not copied.
                const std::string apertura = "BEGIN TRANSACTION " + kCR + kCR;
                std::string plano = apertura;
                bool primero = true;
                bool hayPlano = false;
                auto cierraPlano = [&] {
                    if (primero) {
                        plano += kCR;
                        envios.push_back({std::move(plano), -1});
                        primero = false;
                    } else if (hayPlano) {
                        envios.push_back({std::move(plano), -1});
                    }
                    plano.clear();
                    hayPlano = false;
                };
                const size_t cuantos = fuente.cuantos();
                for (size_t i = 0; i < cuantos; ++i) {
                    const std::string& sentencia = fuente.texto(i);
                    if (enBlanco(sentencia)) continue;
                    if (!fuente.guarda(i)) {
                        plano += kCR;
                        plano += sentencia;
                        hayPlano = true;
                        continue;
                    }
                    cierraPlano();
                    envios.push_back({sentencia, static_cast<long>(i)});
                }
                if (hayPlano) cierraPlano();
                lote.clear();
                armado = &lote;
                size_t largo = 0;
                for (const auto& e : envios) largo += e.texto.size() + kCR.size();
                lote.reserve(largo);
                // Each text starts on a line of its own, as the statements
                // within a text do: a guarding step stands alone, with no
                // line end of its own before or after it.
                for (const auto& e : envios) {
                    if (!lote.empty() && !finDeLinea(lote.back()) && !e.texto.empty() && !finDeLinea(e.texto.front()))
                        lote += kCR;
                    lote += e.texto;
                }
            },
            [&] {
                if (envios.empty() || enviado) return;
                if (ScriptEjecutado) {
                    *ScriptEjecutado = std::move(lote);
                    armado = ScriptEjecutado;
                }
                if (detalle::alEnviarLote) detalle::alEnviarLote(*armado);
                enviado = abierta = true;
            },
            [&] {
                // A retry after a failed read goes on from the text whose errors
                // were being read: nothing is sent twice.
                for (; siguiente < envios.size(); ++siguiente, leyendo = false) {
                    if (!leyendo) {
                        filas = 0;
                        leyendo = true;
                        try {
                            // Sent once and never read again: the text itself goes.
                            db.EjecutaConsultaSQL(envios[siguiente].texto, filas);
                        } catch (const vbrt::Error&) {
                        }
                    }
                    if (siguiente + 1 == envios.size() && detalle::alLeerErroresDelLote)
                        detalle::alLeerErroresDelLote();
                    if (leeErrores()) return;
                    if (envios[siguiente].paso >= 0 && filas <= 0) {
                        sinFilas = true;
                        PasoSinFilas = envios[siguiente].paso;
                        return;
                    }
                }
            },
            [&] {
                if (!fallido) return;
                deshaceSinAviso();
                abierta = false;
                RegistraErrorSQL(*armado, nro, mensaje);
                if (!vbrt::trim(mensaje).empty() && MuestraMensaje)
                    ui::MsgBox(mensaje, ui::vbCritical + ui::vbOKOnly, "Aviso al Operador!");
            },
            [&] {
                if (!sinFilas) return;
                deshaceSinAviso();
                abierta = false;
            },
            [&] {
                if (!enviado || fallido || sinFilas) return;
                // A COMMIT the server refused leaves nothing written: it is a failure
                // of the batch, never a success.
                if (const auto rechazo = data::terminaTransaccion(data::FinTransaccion::Confirma)) {
                    nroConfirmacion = rechazo->NativeError ? rechazo->NativeError : rechazo->Number;
                    textoConfirmacion = lineaError(rechazo->NativeError, rechazo->Description);
                    vbrt::raise(rechazo->Number, rechazo->Description, rechazo->Source);
                }
                confirmado = true;
                abierta = false;
            },
        },
        [&](const vbrt::Error& e) {
            ultimo = e;
            return static_cast<vbrt::Answer>(ReportaError(e, 18, std::string("GActualizarDatoScript")));
        });

    if (!enviado) return envios.empty() && !HuboError;
    // Whatever way the runner is left, no transaction of the batch stays open on
    // the shared connection for later statements to join.
    if (abierta) deshaceSinAviso();
    if (confirmado) {
        NroError = 0;
        return true;
    }
    if (sinFilas) return false;
    if (!fallido) {
        // Left (or ignored) after the batch was sent and before it was committed.
        HuboError = true;
        if (nroConfirmacion != 0) {
            nro = nroConfirmacion;
            mensaje = textoConfirmacion;
        } else {
            nro = ultimo.number;
            mensaje = lineaError(ultimo.number, ultimo.description);
        }
        MensajeError = mensaje;
        RegistraErrorSQL(*armado, nro, mensaje);
    }
    NroError = nro;
    return false;
}

}  // namespace

void GActualizarDatoScript(const ScriptSQL& Script, bool& HuboError, int32_t& NroError, bool IgnoraClaveDuplicada,
                           bool IgnoraRestriccion, std::string& ScriptEjecutado, std::string& MensajeError,
                           bool MuestraMensaje) {
    long sinFilas = -1;
    correPasos(
        Fuente{[&] { return size_t(Script.ubound() - Script.lbound() + 1); },
               [&](size_t i) -> const std::string& { return Script.items()[i]; }, [](size_t) { return false; }},
        HuboError, NroError, sinFilas, IgnoraClaveDuplicada, IgnoraRestriccion, &ScriptEjecutado, MensajeError,
        MuestraMensaje);
}

bool GActualizarDatoScriptGuardado(const std::vector<PasoGuardado>& Pasos, bool& HuboError, int32_t& NroError,
                                   long& PasoSinFilas, bool IgnoraClaveDuplicada, bool IgnoraRestriccion,
                                   bool MuestraMensaje) {
    // Nobody reads the text as sent back from here: it is not kept.
    std::string mensaje;
    return correPasos(Fuente{[&] { return Pasos.size(); },
                             [&](size_t i) -> const std::string& { return Pasos[i].Sentencia; },
                             [&](size_t i) { return Pasos[i].Guarda; }},
                      HuboError, NroError, PasoSinFilas, IgnoraClaveDuplicada, IgnoraRestriccion, nullptr, mensaje,
                      MuestraMensaje);
}

void AgregaCampo(const std::string& Campo, const vbrt::Variant& Valor, const std::string& Tipo, bool Primero) {
    if (Primero)
        gCampos.redim(0, 0);
    else
        gCampos.redimPreserve(gCampos.ubound() + 1);
    CampoValor& c = gCampos[gCampos.ubound()];
    c.Campo = Campo;
    if (!Valor.isNull() && vbrt::ucase(Valor.textOrEmpty()) == "NULL")
        c.Valor = "Null";
    else
        c.Valor = vbrt::cstr(gDB().SQLValue(Valor, Tipo));
}

void ArmaSentencia(ArregloCampos& Campos, ScriptSQL& Sentencias, const std::string& Tabla, bool EsUpdate,
                   std::string& Condicion, bool ConservaCampos) {
    std::string sentencia;
    if (!EsUpdate) {
        std::string columnas, valores;
        for (long i = Campos.lbound(); i <= Campos.ubound(); ++i) {
            const std::string fin = i < Campos.ubound() ? "," : ")";
            columnas += Campos[i].Campo + fin;
            valores += Campos[i].Valor + fin;
        }
        sentencia = "INSERT INTO " + Tabla + " " + "(" + columnas + " VALUES (" + valores;
    } else {
        if (vbrt::inStr(Condicion, "WHERE", vbrt::Compare::Text) == 0) Condicion = " WHERE " + Condicion;
        std::string asignaciones;
        for (long i = Campos.lbound(); i <= Campos.ubound(); ++i) {
            if (i > Campos.lbound()) asignaciones += ",";
            asignaciones += Campos[i].Campo + " = " + Campos[i].Valor;
        }
        sentencia = "UPDATE " + Tabla + " SET " + asignaciones + " " + Condicion;
    }
    // The list becomes 0-based, gains the statement and one blank element.
    ScriptSQL nuevas;
    for (const auto& s : Sentencias) nuevas.append(s);
    nuevas.append(sentencia);
    nuevas.append("");
    Sentencias = std::move(nuevas);
    if (!ConservaCampos) Campos.redim(0, 0);
}

void ArmaSentencia(ArregloCampos& Campos, ScriptSQL& Sentencias, const std::string& Tabla, bool EsUpdate,
                   const std::string& Condicion, bool ConservaCampos) {
    std::string copia = Condicion;
    ArmaSentencia(Campos, Sentencias, Tabla, EsUpdate, copia, ConservaCampos);
}

void GeneraInsert(std::string& Sentencia, ArregloCampos& Campos, bool Borra) {
    // Written straight into the statement: a stock posting builds one per row.
    const long desde = Campos.lbound(), hasta = Campos.ubound();
    size_t largo = Sentencia.size() + 12;
    for (long i = desde; i <= hasta; ++i) largo += Campos[i].Campo.size() + Campos[i].Valor.size() + 2;
    Sentencia.reserve(largo);
    Sentencia += '(';
    for (long i = desde; i <= hasta; ++i) {
        if (i > desde) Sentencia += ',';
        Sentencia += Campos[i].Campo;
    }
    Sentencia += ") VALUES (";
    for (long i = desde; i <= hasta; ++i) {
        if (i > desde) Sentencia += ',';
        Sentencia += Campos[i].Valor;
    }
    Sentencia += ')';
    if (Borra) Campos.erase();
}

std::string ArmaCondicionIN(const std::string& Campo, const std::string& Operador,
                            const vbrt::VbArray<std::string>& Valores, const std::string& Conector,
                            const std::string& Delimitador, const vbrt::Variant& IncluyeNulos, bool OmiteVacios) {
    try {
        std::string texto = Campo + Operador + delimita(Valores[0], Delimitador);
        for (long i = 1; i <= Valores.ubound(); ++i) {
            if (OmiteVacios && vbrt::trim(Valores[i]).empty()) continue;
            texto += Conector + Campo + Operador + delimita(Valores[i], Delimitador);
        }
        if (vbrt::truthy(IncluyeNulos)) texto += Conector + Campo + " is null ";
        return texto;
    } catch (const vbrt::Error& e) {
        return condicionFallida(e, "ArmaCondicionIN");
    }
}

std::string ArmaCondicion(const vbrt::VbArray<std::string>& Campos, const vbrt::VbArray<std::string>& Operadores,
                          const MatrizTexto& Valores, const std::string& Conector, const std::string& ConectorGrupos,
                          const std::string& Delimitador) {
    try {
        std::string texto;
        for (long g = 0; g <= Valores.ubound(); ++g) {
            texto += g == 0 ? " ( " : ConectorGrupos + " ( ";
            for (long i = 0; i <= Campos.ubound() - 1; ++i) {
                if (i > 0) texto += Conector;
                texto += Campos[i] + Operadores[i] + delimita(Valores[g][i], Delimitador);
            }
            texto += " )";
        }
        return texto;
    } catch (const vbrt::Error& e) {
        return condicionFallida(e, "ArmaCondicion");
    }
}

int16_t PosicionEnArreglo(const vbrt::VbArray<std::string>& Arreglo, const std::string& Texto, int16_t Desde) {
    for (long i = Desde; i <= Arreglo.ubound(); ++i)
        if (vbrt::equalsText(Arreglo[i], Texto)) return static_cast<int16_t>(i);
    return -1;
}

int16_t ManejaErrorGrabacion(const vbrt::Error& Err, const std::string& Campo) {
    const std::string conversion = "Verifique las siguientes opciones: " + kCRLF + kCRLF +
                                   "1) Ha ingresado letras donde debe ingresar numeros" + kCRLF + kCRLF +
                                   "2) Debe ingresar una fecha y el formato es incorrecto" + kCRLF + kCRLF +
                                   "En el campo: " + Campo;
    constexpr int kCaja = ui::vbCritical + ui::vbOKOnly;
    if (Err.number == ado::err::WrongValueType) {
        ui::MsgBox(conversion, kCaja, "Error en conversion de datos");
        return 0;
    }
    auto& errores = gDB().gCnn->Errors();
    if (errores.Count() > 0) {
        const ado::Error primero = errores[0];
        const std::string descripcion =
            "Descripcion del Error: " + std::to_string(primero.NativeError) + " - " + primero.Description;
        bool mostrado = true;
        switch (primero.NativeError) {
            case 1010: ui::MsgBox(conversion, kCaja, "Error en conversion de datos "); break;
            case 515: ui::MsgBox(descripcion, kCaja, "Error en conversion de datos - NULOS NO PERMITIDO"); break;
            case 2627:
                ui::MsgBox(descripcion + kCRLF + kCRLF +
                               "La grabacion se ha cancelado... Cambie el campo principal e intente grabar nuevamente",
                           kCaja, "Clave Duplicada");
                break;
            default: mostrado = false;
        }
        if (mostrado) {
            errores.Clear();
            return 0;
        }
    }
    const int16_t respuesta = ReportaError(Err, 18, std::string("Actualizar Datos"));
    return respuesta == 3 || respuesta == 4 || respuesta == 5 ? respuesta : 0;
}

void RegistraErrorSQL(const std::string& SQL, int32_t NroError, const std::string& Descripcion) {
    DB_Dll& db = gDB();
    ado::RecordsetPtr rs = ado::Recordset::create();
    auto campo = [&](const char* nombre, vbrt::Variant valor) {
        return [&rs, nombre, valor] { rs->Fields(nombre) = valor; };
    };
    vbrt::runSteps(
        {
            [&] {
                std::string sql = "select  top 1 * from AUX_ERR  with(nolock) ";
                db.AbrirRecordset(sql, rs, nullptr, ado::adOpenDynamic, ado::adLockOptimistic);
            },
            [&] { rs->AddNew(); },
            campo("Proceso", vbrt::appExeName()),
            campo("Fecha", fechaHora()),
            campo("Error", NroError),
            campo("Descripcion", Zentrax2::gUtil().CortaTexto(Descripcion, 250)),
            campo("SQL", SQL),
            campo("PC", Zentrax2::gSistema().NombreEquipo()),
            campo("Usuario", db.gUsuario),
            [&] { rs->Update(); },
            [&] { db.CierraRecordset(rs); },
        },
        vbrt::ignoreAll());
}

std::string SentenciaAccionCpte(const std::string& TC, const std::string& IdComprobante,
                                const std::string& IdComplemento, bool Alta, bool Modificacion,
                                const std::string& Comentario) {
    std::string sentencia = " INSERT INTO V_MV_CPTEACCIONES ";
    vbrt::runSteps(
        {
            [&] {
                gCampos.redim(0, 7);
                const auto& util = Zentrax2::gUtil();
                gCampos[0] = {"TC", data::literalTexto(util.FormateaCodigo(vbrt::trim(TC), 4))};
                gCampos[1] = {"IdComprobante", data::literalTexto(IdComprobante)};
                gCampos[2] = {"IdComplemento", IdComplemento};
                gCampos[3] = {"Tipo_accion", Alta ? "'A'" : Modificacion ? "'M'" : "'B'"};
                gCampos[4] = {"FECHAHORA", data::literalTexto(fechaHora())};
                gCampos[5] = {"Usuario", data::literalTexto(gUsuarioLogeado)};
                gCampos[6] = {"PC", data::literalTexto(Zentrax2::gSistema().NombreEquipo())};
                gCampos[7] = {"SYSTEMUSER", data::literalTexto(Comentario)};
            },
            [&] { GeneraInsert(sentencia, gCampos, true); },
        },
        vbrt::ignoreAll());
    // Half built, it is no statement to send.
    const bool completa = sentencia.back() == ')';
    if (gCampos.isDimensioned()) gCampos.erase();
    return completa ? sentencia : std::string();
}

void RegistraAccionCpte(const std::string& TC, const std::string& IdComprobante, const std::string& IdComplemento,
                        bool Alta, bool Modificacion, bool Baja, const std::string& Comentario) {
    (void)Baja;  // 'B' is what neither of the other flags gives
    const std::string sentencia = SentenciaAccionCpte(TC, IdComprobante, IdComplemento, Alta, Modificacion, Comentario);
    if (sentencia.empty()) return;
    vbrt::runSteps({[&] { gDB().EjecutaConsultaSQL(sentencia); }}, vbrt::ignoreAll());
}

}  // namespace ModGlobal
