// How a box names a list of vouchers: every one up to ten, past that the
// first ten and a count of the rest.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runs/lista_comprobantes.h"

namespace {

std::vector<std::string> cptes(int n) {
    std::vector<std::string> r;
    for (int i = 1; i <= n; ++i) r.push_back("RM " + std::to_string(i));
    return r;
}

std::string lineas(int desde, int hasta) {
    std::string r;
    for (int i = desde; i <= hasta; ++i) r += "\r\nRM " + std::to_string(i);
    return r;
}

TEST(ListaDeComprobantes, NamesTenAndCountsTheRest) {
    struct Caso {
        int cuantos;
        std::string esperado;
    };
    const Caso casos[] = {
        {0, ""},
        {1, lineas(1, 1)},
        {10, lineas(1, 10)},
        {11, lineas(1, 10) + "\r\n… y 1 comprobante más"},
        {300, lineas(1, 10) + "\r\n… y 290 comprobantes más"},
    };
    for (const Caso& c : casos) EXPECT_EQ(reparto::ListaDeComprobantes(cptes(c.cuantos)), c.esperado) << c.cuantos;
    EXPECT_EQ(reparto::ListaDeComprobantes(cptes(300), SIZE_MAX), lineas(1, 300)) << "the whole list";
}

}  // namespace
