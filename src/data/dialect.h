#pragma once
// Text rules of the statements this program sends: the restricted views of
// users who are not administrators, the "@Admin_" marker, quoting of values in
// SQL and in connection texts. Pure functions over text; quoted values, bracketed
// names and comments are read as the server reads them, so a table name typed
// inside a value is never taken for a table.
#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

namespace data {

// A table read through a restricted view by users who are not administrators.
struct VistaRestringida {
    std::string tabla;
    std::string vista;
};

// Every reference to one of the tables (a whole name, bracketed or not, with or
// without owner, at any place of the statement) becomes the view; a reference
// written with the marker "@Admin_" in front (any case) keeps the table and loses
// the marker. Texts inside quotes and comments are left alone.
std::string aplicaVistas(std::string_view sql, const std::vector<VistaRestringida>& vistas);
// Only the markers are removed.
std::string quitaMarcasAdmin(std::string_view sql);
// Whether the text holds the word anywhere, without regard to case.
bool contieneTexto(std::string_view texto, std::string_view buscado);
// Whether the word occurs (without regard to case) outside quoted values and comments.
bool contieneFueraDeLiterales(std::string_view sql, std::string_view palabra);

// The text between single quotes, embedded quotes doubled.
std::string literalTexto(std::string_view valor);
// The same without its quotes, onto the end of `destino`.
void agregaEntreComillas(std::string& destino, std::string_view valor);
// A value for a connection text item: as it stands when plain, else between
// double quotes (embedded double quotes doubled), so that ";" or "=" in a server,
// user or password never adds or changes an item.
std::string valorConexion(std::string_view valor);

// Codes named in one statement at most, so that many codes go in a few
// statements of a bounded size.
inline constexpr std::size_t kCodigosPorLista = 500;
// One list of codes for "IN (...)": quoted literals (embedded quotes doubled)
// joined by commas, and the keys of the codes it names.
struct ListaDeCodigos {
    std::string lista;
    std::vector<std::string> claves;
};
// The codes whose keys (`claves`, one per code) are not in `leidos`, in lists
// of at most kCodigosPorLista codes.
std::vector<ListaDeCodigos> listasDeCodigos(const std::vector<std::string>& codigos,
                                            const std::vector<std::string>& claves,
                                            const std::unordered_set<std::string>& leidos);

// Every occurrence of `buscado` (without regard to case) outside quoted values
// becomes `nuevo`.
std::string reemplazaFueraDeLiterales(std::string_view sql, std::string_view buscado, std::string_view nuevo);

// A batch for a server without batches (Oracle): the line breaks, GO separators and
// NOCOUNT settings taken out, the transaction statements written as "SET
// TRANSACTION", "COMMIT" and "ROLLBACK", then cut into statements where one of
// the statement keywords begins a word. Quoted values are never changed nor cut.
// Text before the first keyword is dropped.
std::vector<std::string> sentenciasDeLote(std::string_view lote);

}  // namespace data
