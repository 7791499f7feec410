// The style sheet, the prologue and the work folder of the page kits.
#include "viewers/kit_paginas.h"

#include <filesystem>
#include <system_error>

#include "platform/components/shared.h"
#include "platform/components/utilidades.h"
#include "platform/runtime/dates.h"
#include "platform/runtime/errors.h"
#include "platform/runtime/files.h"
#include "platform/runtime/format.h"
#include "platform/runtime/process.h"
#include "platform/runtime/text.h"

namespace viewers {

std::string CarpetaPaginas() {
    // The pages hold customer data under fixed names: a folder of the user's
    // own, not a shared temporary one where another user could plant them.
    namespace fs = std::filesystem;
    std::error_code ec;
    // absolute and lexically_normal give one spelling of the path, without "." or ".." pieces. If
    // absolute fails, the plain join is used as it is.
    fs::path carpeta = fs::absolute(fs::path(vbrt::dataDir()) / "paginas", ec).lexically_normal();
    if (ec) carpeta = fs::path(vbrt::dataDir()) / "paginas";
    // These overloads put failures into ec instead of throwing, and ec is not checked after them.
    // A folder that cannot be made or restricted is therefore not reported here.
    fs::create_directories(carpeta, ec);
    // replace sets exactly owner read, write and search and clears every group and other bit. This
    // also applies to a folder that already existed.
    fs::permissions(carpeta, fs::perms::owner_all, fs::perm_options::replace, ec);
    return Zentrax2::gUtil().NormalizaCarpeta(carpeta.string());
}

std::vector<std::string> LineasHojaEstilo(bool conTableRow2) {
    // The lines go out in this order. TableRow2 has to come right after TableRow, which is why the
    // list is split around the optional push.
    std::vector<std::string> l = {
        "/* Pelquin: style sheet */",
        "/* Define colores, fuentes y atributos de estilo  */",
        "/* Background de página */",
        "body { background-color: #FFFFFF }",
        "/* Colores de los enlaces */",
        "A:active { COLOR: red; text-decoration: none}",
        "A:link { COLOR: black; text-decoration: none }",
        "A:visited { COLOR: black; text-decoration: none }",
        "A {COLOR: black; text-decoration: none }",
        "/* Colores generales */",
        ".Header { background: #EEEEEE; font-size: 17; FONT-WEIGHT: bolder; color: black;}",
        ".SubroutineHeader { COLOR: #3333cc; FONT-SIZE: 15; FONT-WEIGHT: bolder; Text-Decoration: Underline;}",
        "/* Colores de tabla */",
        ".TableTitulo{ background: #000066; font-size: 11; FONT-FAMILY: Verdana; Text-Decoration: Bold; color: #FFFFFF; }",
        ".TableCaption { background: #000066; font-size: 10; FONT-FAMILY: Verdana; color: #FFFFFF;}",
        ".TableSubcaption { background: #EEEEEE; font-size: 12; FONT-WEIGHT: bolder; color: #AA00AA;}",
        ".TableDetalles{ Border=0 CellPadding=3 CellSpacing=1;}",
        ".TableRow{ background: #34cccc; font-size: 10; FONT-FAMILY: Verdana; font-color: black;}",
    };
    if (conTableRow2)
        l.push_back(".TableRow2{ background: #EEEEEE; font-size: 10; FONT-FAMILY: Verdana; font-color: black;}");
    for (const char* s : {
             ".TableRowAbierto{  font-size: 10; FONT-FAMILY: Verdana; font-color: black;}",
             ".TableRowColor { background: #FFFFFF; }",
             ".RowHeader { background: #EEEEFF;}",
             ".TableCABDetalle{ font-size: 10; FONT-FAMILY: verdana; font-color: black; Text-Decoration: Bold;}",
             ".TableRowDetalle{ font-size: 10; FONT-FAMILY: verdana; font-color: black; Text-Decoration: Italic;}",
             ".TableCabeceraCaption{ font-size: 11; FONT-FAMILY: arial; font-color: black; Text-Decoration: Bold;}",
             ".TableCabeceraValor{ font-size: 10; FONT-FAMILY: arial; font-color: black; Text-Decoration: Bold;}",
             ".TableCABpIE{ font-size: 10; FONT-FAMILY: verdana; font-color: black; Text-Decoration: Bold;}",
             "/* Barra de navegación */",
             ".BotonEnabled {background-color:#EEEEFF; color:#0000FF;}",
             ".BotonDisabled {background-color:#CCCCFF; color:#000000;}",
         })
        l.emplace_back(s);
    return l;
}

void EscribeHojaEstilo(std::string_view carpeta, bool conTableRow2) {
    const std::string ruta = Zentrax2::gUtil().NormalizaCarpeta(carpeta) + std::string(kHojaEstilo);
    std::string texto;
    // The whole sheet is built first and written by one call. Each line ends in CR LF, and toAnsi
    // turns the UTF-8 text, whose comment lines hold accented letters, into Windows-1252.
    for (const auto& linea : LineasHojaEstilo(conTableRow2)) texto += linea + "\r\n";
    vbrt::writeWholeFile(ruta, vbrt::toAnsi(texto));
}

std::string CabeceraHTML(std::string_view titulo, bool conFrames) {
    std::string t;
    // This is only a capacity hint; a longer prologue just reallocates.
    t.reserve(400);
    t += "<HTML>";
    t += "<HEAD>";
    t += "<META NAME=\"\"; GENERATOR; \"\"; CONTENT = \"\"";
    t += kGenerador;
    t += "\"\" > ";
    t += "<META HTTP-EQUIV=\"\"Content-Type\"\"; CONTENT = \"\"; Text / html; Charset = iso - 8859 - 1; \"\" > ";
    t += "<!-- Generado por Pelquin - ";
    // Today's date goes into the comment as day-month-year, so the same page written on two
    // different days differs in this line.
    t += vbrt::format(vbrt::today(), "dd-mm-yyyy");
    t += "-->";
    t += "<TITLE> ";
    // The title goes in as given, so a caller passing stored text must escape it first, for
    // example with HtmlTexto.
    t += titulo;
    t += "</TITLE>";
    t += "<LINK REL =\"stylesheet\" TYPE=\"text/css\" HREF=\"Style_PELQ.css\" TITLE=\"Style\">";
    t += "</HEAD>";
    // A frameset page has no BODY, so the caller's frames follow "</HEAD>" directly.
    if (!conFrames) t += "<BODY>";
    return t;
}

}  // namespace viewers
