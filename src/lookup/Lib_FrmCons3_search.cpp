// Searching in the list lookup form: the incremental search as the operator
// types in a search box, the server search on F5 (a LIKE condition on the
// box's field added to the statement, which is then loaded again), "Nueva
// Busqueda" back to the caller's statement, and sorting by a column.
//
// The typed text enters the statement only as a LIKE pattern between quotes:
// its quotes are doubled and its [ % _ taken literally, so "O'Brien" or "50%"
// finds what it says and cannot change the statement. With the like-search
// setting off, "*" is the operator's own wildcard.
#include "lookup/Lib_FrmCons3.h"

#include "lookup/lookup_detail.h"
#include "platform/components/shared.h"
#include "platform/components/utilidades.h"
#include "platform/runtime/text.h"

using lookup_detail::contiene;
using lookup_detail::intenta;

namespace {
constexpr uint32_t kCian = 0xFFFF00, kBlanco = 0xFFFFFF;
}

long Lib_FrmCons3::Busqueda(long Clave, const std::string& QueValor) {
    const std::string buscado = vbrt::trim(QueValor);
    const long largo = vbrt::len(buscado);
    auto& filas = ListView1.ListItems();
    const int n = filas.Count();
    for (int i = 1; i <= n; ++i) {
        try {
            ui::ListItem& fila = filas(i);
            const std::string celda = vbrt::trim(Clave < 1 ? fila.Text() : fila.SubItems(int(Clave)));
            if (vbrt::equalsText(vbrt::left(celda, largo), buscado)) return i;
        } catch (const vbrt::Error&) {
        }
    }
    return 0;
}

void Lib_FrmCons3::CmbSearch_GotFocus(int Index) {
    intenta([&] {
        mCajaActiva = Index;
        CmbSearch(Index).setBackColor(kCian);
    });
}

void Lib_FrmCons3::CmbSearch_LostFocus(int Index) {
    intenta([&] { CmbSearch(Index).setBackColor(kBlanco); });
}

void Lib_FrmCons3::CmbSearch_Change(int Index) {
    intenta([&] {
        const long columna = Zentrax2::gUtil().TextoAEntero(std::to_string(Index));
        const long fila = Busqueda(columna, vbrt::trim(CmbSearch(Index).Text()));
        if (fila != 0) {
            ui::ListItem& item = ListView1.ListItems()(int(fila));
            ListView1.setSelectedItem(&item);
            item.EnsureVisible();
        }
    });
}

void Lib_FrmCons3::CmbSearch_KeyDown(int Index, int& KeyCode, int) {
    if (KeyCode == ui::vk::F5) {
        const std::string S = SQL;
        std::string F, J, nueva;
        intenta([&] {
            mSQLCola.clear();
            if (contiene(S, "order")) {
                const long p = vbrt::inStr(S, "order by", vbrt::Compare::Text);
                if (p > 0) {
                    mSQLCola = vbrt::mid(S, p);
                    mSQLBase = vbrt::left(S, p - 1);
                }
            }
            const long g = vbrt::inStr(S, "group by", vbrt::Compare::Text);
            if (g > 0) {
                const std::string G = vbrt::mid(S, g);
                if (!vbrt::trim(G).empty()) mSQLCola = G;
                mSQLBase = vbrt::left(S, g - 1);
            }
        });
        if (contiene(mSQLBase, "stk_ma_articulos.")) F = "stk_ma_articulos.";
        if (contiene(mSQLBase, "v_ma_articulos.")) F = "v_ma_articulos.";
        J = contiene(S, "where") ? " and " : " where ";
        intenta([&] {
            ui::ComboBox& caja = CmbSearch(Index);
            const std::string campo = caja.Tag();
            if (CfgUsaConsultaLIKE) {
                nueva = mSQLBase + J + F + campo + " like '%" + lookup_detail::textoLike(caja.Text()) + "%' " + mSQLCola;
            } else {
                auto& util = Zentrax2::gUtil();
                const std::string tipeado = caja.Text();
                // The operator's "*" is the wildcard; what he typed otherwise is taken literally.
                const std::string patron = util.Reemplaza(lookup_detail::textoLike(tipeado), "*", "%");
                caja.setText(util.Reemplaza(tipeado, "*", "%"));
                nueva = mSQLBase + J + F + campo + " like '" + patron + "%' " + mSQLCola;
            }
        });
        if (nueva.empty()) return;
        SQL = nueva;
        intenta([&] { CmbSearch(Index).setText(""); });
        mSQLBase = nueva;
        Form_Load();
        return;
    }
    if (KeyCode == ui::vk::Up || KeyCode == ui::vk::Down || KeyCode == ui::vk::Prior || KeyCode == ui::vk::Next) {
        intenta([&] {
            int k = KeyCode;
            ListView1_KeyDown(k, 0);
            ListView1.SetFocus();
        });
    }
}

void Lib_FrmCons3::CmdNueva_Click() {
    intenta([&] {
        SQL = mSQLInicial;
        Form_Load();
    });
    intenta([&] { CmbSearch(0).SetFocus(); });
}

void Lib_FrmCons3::ListView1_ColumnClick(ui::ColumnHeader& ColumnHeader) {
    intenta([&] {
        ListView1.setSorted(true);
        ListView1.setSortKey(ColumnHeader.Index() - 1);
        ListView1.setSortOrder(ListView1.SortOrder() == ui::lvwAscending ? ui::lvwDescending : ui::lvwAscending);
    });
}
