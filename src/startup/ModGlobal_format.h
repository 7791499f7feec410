#pragma once
// Small routines every part of the program calls: yes/no texts, the date and
// time patterns, amounts, hour arithmetic for task durations, an "hh:mm" text
// box, list boxes and grids, text cleaning, file existence, the server's date
// and opening a document with its program.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/runtime/dates.h"
#include "platform/runtime/variant.h"
#include "startup/ModGlobal_script.h"

namespace ui {
class TextBox;
class ListBox;
class MSFlexGrid;
}  // namespace ui

namespace ModGlobal {

// The settings read here (gCantidadDecimales, gUtilizarFechaDia) are loaded
// with the configuration at start-up.

// A yes/no text as a truth value. With default true only "FALSE", "FALSO",
// "0", "NO" and "N" give false; with default false only "TRUE", "VERDADERO",
// "1", "SI" and "S" give true (case-blind, not trimmed).
bool ValorLogico(const std::string& texto, bool porDefecto);

std::string FormatoFechaHora();  // "dd/mm/yy hh:mm"
std::string FormatoFecha();      // "dd/mm/yy"
std::string FormatoHora();       // "hh:mm"

// An amount text with a number of decimals chosen by a code: -1 the setting
// gCantidadDecimales, -2 none, -3 the text unchanged, any other the code
// itself; a count of 0 takes the locale's currency digits. Halves round to
// even; the locale's decimal separator; no grouping.
std::string FmtMoneda(std::string importe, int16_t decimales);

// A duration ("1:30", "1.5", "2") as minutes. With esDuracion false a time of
// day gives its hour and minute, and a blank text the given hours and minutes.
double CalculaHoras(const std::string& duracion, const std::string& horas = "hhhh",
                    const std::string& minutos = "mm", bool esDuracion = true);

// Minutes as an hours text with the separator of the key "SeparadorHora"
// (":" when missing): 90 -> "01:30", and 1 and 30 in the out values. With the
// separator "." the text is decimal hours ("1.50") and the out values are left.
std::string FormateaHoras(double minutos, int32_t& horas, int32_t& resto);

// Key-press handler of an "hh:mm" box: the space bar completes the text.
void ValidaTextoHora(ui::TextBox& caja, int16_t& keyAscii);

// Empties the cells of a grid row from a column to the last.
void LimpiaFilaGrilla(ui::MSFlexGrid& grilla, int32_t fila, int32_t columnaInicial);

// The value as text without the characters 0, 255 and line feed, trimmed.
std::string LimpiaTexto(const vbrt::Variant& valor);

// The running totals per group of the voucher-detail summary: Campo is the
// group's code, Valor its total as text. The summary fills it; nothing else writes it.
extern ArregloCampos gTotalizador;

// Index of the first entry of gTotalizador, lowest index first, whose code
// (characters 0 and 255 removed, trimmed) equals the trimmed Clave without
// regard to case; -1 when none does (also when the array is erased).
int32_t BuscaClaveTotalizador(const std::string& Clave);

// The file exists and can be read.
bool ExisteArchivo(const std::string& ruta);

// The selected items of a list box (whole and trimmed with caracteres -1,
// else their last `caracteres` characters, trimmed when recortar). With none
// selected the array keeps its contents. Returns the count.
int16_t ListaSeleccionados(ui::ListBox& lista, std::vector<std::string>& items, int16_t caracteres,
                           bool recortar);

// Selects or clears every item, then sets the current item (-1: keep it).
void SeleccionaItemLista(ui::ListBox& lista, bool seleccionado, int16_t indice = -1);

// The server's date and time ("select getDate() as fecha"). With no row: the
// operating date of "FECHAOPERHASTA" when gUtilizarFechaDia is on, else the
// computer's date. When the query fails, the computer's date and time.
vbrt::DateTime FechaServidor();

// Opens a document with its associated program; a path with a blank and no
// double quote goes in double quotes. False when no program took it.
bool AbreDocumento(std::string ruta, int32_t flag = 1);

}  // namespace ModGlobal
