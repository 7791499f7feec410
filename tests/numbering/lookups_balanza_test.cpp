// Weighing-scale barcodes taken apart by their layout.
#include <gtest/gtest.h>

#include "numbering/ast_lookups.h"

namespace {

// One decoding case: the input code, layout and decimals, then whether decoding applies and the
// expected code, quantity and amount.
struct Caso {
    const char* codigo;
    const char* mascara;
    const char* decimales;
    bool actua;
    const char* articulo;
    double cantidad;
    double importe;
};

// The layout lies over the digits just before the final one, aligned right. For "00CCCCPPPPP" that
// span is "01234500150": the 00 positions are skipped, CCCC is "2345", and PPPPP 150 divided by
// 10^3 is 0.15. The ten-character "CCCCCTTTTT" takes "1234500150", giving article "12345", amount
// 150/100 = 1.5 and quantity 1.
TEST(DecodificaBalanzaTest, CadaDisposicion) {
    const double sin = -7;  // sentinel: not set
    const Caso casos[] = {
        {"2012345001500", "CCCC0TTTTTT", "2", true, "0123", 1, sin},
        {"2012345001500", "CCCCCTTTTTT", "2", true, "01234", 1, sin},
        {"2012345001500", "CCCCC0PPPPP", "2", true, "0123", sin, sin},
        {"2012345001500", "ccccc0qqqqq", "2", true, "01234", sin, sin},
        {"2012345001500", "CCCCCCPPPPP", "2", true, "012345", 1.5, sin},
        {"2012345001500", "CCCCCTTTTT", "2", true, "12345", 1, 1.5},
        {"2012345001500", "CCCCTTTTT", "0", true, "2345", 1, 150},
        {"2012345001500", "CCCCCCQQQQQ", "2", true, "12345", 1.5, sin},
        {"2012345001500", "00CCCCPPPPP", "3", true, "2345", 0.15, sin},
        {"2012345001500", "00CCCCQQQQQ", "4", true, "2345", 0.015, sin},
        {"2012345001500", "0CCCCCPPPPP", "1", true, "12345", 15, sin},
        {"2012345001500", "0CCCCCQQQQQ", "2", true, "12345", 1.5, sin},
        {"-2012345001500", "CCCCCCPPPPP", "2", true, "012345", -1.5, sin},   // a return
        {"-2012345001500", "CCCCCCQQQQQ", "2", true, "-12345", 1.5, sin},
        {"2012345001500", "XXXXXXXXXXX", "2", false, "2012345001500", sin, sin},
        {"2012345001500", "", "2", false, "2012345001500", sin, sin},          // no layout set
        {"2012345001500", "CCCCCCPPPPP", "5", false, "2012345001500", sin, sin},  // no divisor
        {"1012345001500", "CCCCCCPPPPP", "2", false, "1012345001500", sin, sin},
        {"201234500150", "CCCCCCPPPPP", "2", false, "201234500150", sin, sin},
        {"20123450015A0", "CCCCCCPPPPP", "2", false, "20123450015A0", sin, sin},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.codigo) + " " + c.mascara + " " + c.decimales);
        std::string codigo = c.codigo;
        double cantidad = sin;
        vbrt::Currency importe = vbrt::Currency::fromDouble(sin);
        // When the layout does not apply (first digit 1, twelve digits, a letter, an empty or
        // unmatched mask), the function returns false and leaves code, quantity and amount as
        // passed in.
        EXPECT_EQ(ast::DecodificaBalanza(codigo, cantidad, importe, c.mascara, c.decimales), c.actua);
        EXPECT_EQ(codigo, c.articulo);
        EXPECT_DOUBLE_EQ(cantidad, c.cantidad);
        EXPECT_EQ(importe, vbrt::Currency::fromDouble(c.importe));
    }
}

}  // namespace
