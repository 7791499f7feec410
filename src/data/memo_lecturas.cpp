/*
 * Keeps read results in one map for the whole program, guarded by a depth counter. Each
 * MemoLecturas adds one to the counter, and the outermost one clears the map when it ends. busca
 * and guarda do nothing while the counter is zero.
 */
#include "data/memo_lecturas.h"

#include <unordered_map>

namespace data {

namespace {

int gProfundidad = 0;
std::unordered_map<std::string, std::any>& memoria() {
    static std::unordered_map<std::string, std::any> m;
    return m;
}

}  // namespace

MemoLecturas::MemoLecturas() { ++gProfundidad; }

MemoLecturas::~MemoLecturas() {
    // Only the last scope to close empties the map, so inner scopes leave their answers to the
    // outer one.
    if (--gProfundidad == 0) memoria().clear();
}

bool MemoLecturas::abierta() { return gProfundidad > 0; }

namespace memo {

const std::any* busca(const std::string& clave) {
    if (gProfundidad == 0) return nullptr;
    auto it = memoria().find(clave);
    return it == memoria().end() ? nullptr : &it->second;
}

void guarda(const std::string& clave, std::any valor) {
    if (gProfundidad > 0) memoria().insert_or_assign(clave, std::move(valor));
}

}  // namespace memo

void olvida(const std::string& prefijo) {
    auto& m = memoria();
    for (auto it = m.begin(); it != m.end();)
        it = it->first.compare(0, prefijo.size(), prefijo) == 0 ? m.erase(it) : std::next(it);
}

}  // namespace data
