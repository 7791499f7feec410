#pragma once
// Reads kept for the length of one operation. Saving a run loads every
// voucher's lines, and each line asks the configuration and the article master
// the same questions again (tens of configuration keys and unit equivalences
// per line). Neither changes under a save, so while a MemoLecturas scope is
// open those answers are read once and kept; outside a scope every read goes
// to the database as before. Writers of what is kept drop it (`olvida`).
#include <any>
#include <functional>
#include <memory>
#include <string>

#include "data/lecturas_fallidas.h"

namespace data {

class MemoLecturas {
public:
    MemoLecturas();  // a scope opened inside another shares the outer one's memory
    ~MemoLecturas();
    MemoLecturas(const MemoLecturas&) = delete;
    MemoLecturas& operator=(const MemoLecturas&) = delete;

    static bool abierta();
};

namespace memo {
// The value kept under `clave`, or nullptr (none kept, or no scope open).
const std::any* busca(const std::string& clave);
// Keeps `valor` under `clave` while a scope is open; nothing otherwise.
void guarda(const std::string& clave, std::any valor);
}  // namespace memo

// Drops every kept value whose key starts with `prefijo`.
void olvida(const std::string& prefijo);

// The value under `clave`: kept, or read by `lee` (and kept when a scope is
// open). A read that throws keeps nothing, nor one during which a read of the
// data layer failed (reported, its answer empty): a failed read is asked again.
template <class T>
T recuerda(const std::string& clave, const std::function<T()>& lee) {
    if (const std::any* v = memo::busca(clave))
        if (const T* t = std::any_cast<T>(v)) return *t;
    const long fallidas = lecturasFallidas();
    T valor = lee();
    if (lecturasFallidas() == fallidas) memo::guarda(clave, valor);
    return valor;
}

// The operation's own object under `clave`, made by the first caller that
// asks for it and shared by the later ones while the scope is open; outside a
// scope each caller gets a fresh one.
template <class T>
std::shared_ptr<T> propio(const std::string& clave) {
    return recuerda<std::shared_ptr<T>>(clave, [] { return std::make_shared<T>(); });
}

}  // namespace data
