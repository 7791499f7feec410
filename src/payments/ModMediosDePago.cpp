// The payment grid's layout: captions and widths of its 18 columns.
#include "payments/ModMediosDePago.h"

#include <functional>
#include <string>
#include <vector>

#include "data/DB_Dll.h"
#include "platform/runtime/errors.h"
#include "platform/ui/form.h"
#include "platform/ui/grid.h"

namespace ModMediosDePago {

namespace {

struct Columna {
    int32_t col;
    const char* caption;
    int equis;  // width as a run of that many "X"
};

// In the order the layout sets them. "Cod.Bco." and "Clearing" take seven
// letters: six are narrower than the headers themselves.
constexpr Columna kOrden[] = {
    {0, "Cpte", 4},          {1, "Descripción", 21},   {4, "Serie", 4},           {5, "Numero", 8},
    {6, "Vencimiento", 10},  {7, "Importe", 9},        {2, "Cod.Bco.", 7},        {3, "Banco", 16},
    {8, "Clearing", 7},      {9, "SocioNro", 0},       {10, "CuponNro", 0},       {11, "Cuotas", 0},
    {12, "Autorizacion", 0}, {13, "Observaciones", 0}, {14, "AuxCuentaOrigen", 0}, {15, "AuxMedioDePago", 0},
    {16, "Moneda", 0},       {17, "Cotizacion", 0},
};

}  // namespace

void InicializaGridsMP(ui::MSFlexGrid& MsFlexGrid, ui::Form& Form) {
    int paso = 0;
    std::vector<std::function<void()>> pasos = {
        [&] { MsFlexGrid.Clear(); },
        [&] { MsFlexGrid.setRows(2); },
        [&] {
            MsFlexGrid.setCols(kColumnas);
            paso = 1;
        },
    };
    for (const Columna& c : kOrden) {
        pasos.push_back([&MsFlexGrid, &Form, c] {
            const std::string equis(static_cast<size_t>(c.equis), 'X');
            MsFlexGrid.setColWidth(c.col, c.equis == 0 ? 0 : Form.TextWidth(equis));
        });
        pasos.push_back([&MsFlexGrid, &paso, c] {
            MsFlexGrid.setTextMatrix(0, c.col, c.caption);
            ++paso;
        });
    }
    vbrt::runSteps(pasos, [&paso](const vbrt::Error& e) {
        return static_cast<vbrt::Answer>(
            gDB().TratamientoErrores(e, 18, "InicializaGridsMP NroErr% = " + std::to_string(paso)));
    });
}

}  // namespace ModMediosDePago
