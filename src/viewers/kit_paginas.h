#pragma once
// What the two page kits share: the folder the viewers write their pages and
// style sheet into, the style sheet's lines and the page prologue.
//
// Every text here is UTF-8; files are written in Windows-1252 with CR LF.
#include <string>
#include <string_view>
#include <vector>

namespace viewers {

// The product name the prologue's generator tag carries.
inline constexpr std::string_view kGenerador = "Tarvessa";
// The style sheet's file name, next to every page.
inline constexpr std::string_view kHojaEstilo = "Style_PELQ.css";

// The viewers' work folder: "paginas" of the data folder, readable by its
// owner only, as an absolute, normalised path ending in one separator.
// Created when missing.
std::string CarpetaPaginas();

// The lines of "Style_PELQ.css": 30 with the class TableRow2, 29 without.
std::vector<std::string> LineasHojaEstilo(bool conTableRow2);
// Writes the sheet into the folder (with or without a final separator),
// replacing the file that is there, whole or not at all. Errors pass to the
// caller.
void EscribeHojaEstilo(std::string_view carpeta, bool conTableRow2);

// The page prologue, one text: HTML and HEAD openings, the generator and
// content-type tags, a comment with today's date, the title (unchanged), the
// link to the style sheet, "</HEAD>" and, without frames, "<BODY>".
std::string CabeceraHTML(std::string_view titulo, bool conFrames = false);

}  // namespace viewers
