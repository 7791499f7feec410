// The sign of a voucher type, the test for an "spnl" stock voucher and the
// automatic lot number.
//
// The voucher-type catalogue holds its codes fitted to 4 characters; the stock
// table holds types unpadded. The code lists of the sign compare the type as
// received, without trimming ("RM " is in no list).
#include <string>

#include "data/consultas.h"
#include "platform/components/shared.h"
#include "platform/components/utilidades.h"
#include "platform/runtime/text.h"
#include "platform/ui/answerer.h"
#include "stock/stock_detail.h"
#include "vouchergrids/ClsCmnCptes.h"

using namespace stock::detalle;

namespace {

bool enLista(const std::string& tc, std::initializer_list<std::string_view> lista) {
    for (auto c : lista)
        if (vbrt::equalsText(tc, c)) return true;
    return false;
}

// A text of digits only, at least one.
bool soloDigitos(const std::string& s) {
    if (s.empty()) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

// The decimal text plus one, exact at any length; leading zeros dropped.
std::string masUno(std::string n) {
    int i = int(n.size()) - 1;
    for (; i >= 0; --i) {
        if (n[size_t(i)] == '9') {
            n[size_t(i)] = '0';
        } else {
            ++n[size_t(i)];
            break;
        }
    }
    if (i < 0) n.insert(n.begin(), '1');
    const auto p = n.find_first_not_of('0');
    return p == std::string::npos ? "0" : n.substr(p);
}

}  // namespace

int16_t ClsCmnCptes::ObtieneSignoComprobante(const std::string& TC, bool LibroIVA) {
    const std::string rutina = "ObtieneSignoComprobante%";
    int16_t signo = 0;
    ado::RecordsetPtr rs;
    try {
        bool hay = false;
        paso(rutina, [&] {
            // A run's save asks it for every voucher it posts: the catalogue row is read once.
            rs = consultas::abrirUnaVez("SELECT * FROM V_TA_CPTE  with(nolock)  WHERE CODIGO=" +
                                        texto(ajusta(vbrt::trim(TC), 4)));
            hay = hayFila(rs);
        });
        if (!hay) {
            ui::MsgBox("El Tipo de Comprobante informado no existe en la tabla de comprobantes",
                       ui::vbCritical + ui::vbOKOnly, "Aviso al operador!!!");
            cierra(rs);
            return 0;
        }
        paso(rutina, [&] {
            if (LibroIVA) {
                if (vbrt::equalsText(TC, "ND")) {
                    signo = DebitoProveedor ? -1 : 1;
                } else if (enLista(TC, {"FCC", "NDC", "FC", "TK", "TKFC", "FP", "FPC"})) {
                    signo = 1;
                } else if (!esNulo(rs, "Signo")) {
                    signo = int16_t(Zentrax2::gUtil().TextoAEntero(campo(rs, "Signo")));
                } else {
                    signo = enLista(TC, {"NC", "NCC", "NCP", "NCCP"}) ? -1 : 1;
                }
            } else {
                const std::string es = vbrt::trim(campo(rs, "ES"));
                if (vbrt::equalsText(es, "E")) {
                    signo = 1;
                } else if (vbrt::equalsText(es, "S")) {
                    signo = -1;
                } else if (enLista(TC, {"IR", "AJP", "FCC", "NDC", "FPC", "NC", "RMC"})) {
                    signo = 1;
                } else if (enLista(TC, {"VS", "AJN", "FC", "ND", "FP", "NCC", "RM", "TR"})) {
                    signo = -1;
                }
            }
        });
        paso(rutina, [&] { cierra(rs); });
    } catch (const Abandono&) {
        return signo;
    }
    return signo == 0 ? int16_t(1) : signo;
}

bool ClsCmnCptes::TieneSPNL(const std::string& Tcp, const std::string& IdCptep) {
    auto rs = abrir("Select * from v_mv_stock where tc = 'spnl' and tc_origen = " + texto(Tcp) +
                    " and idcomprobante_origen = " + texto(IdCptep));
    const bool hay = hayFila(rs);
    cierra(rs);
    return hay;
}

// Lots stored right-aligned and shorter than their field begin with a blank;
// among those of equal length the largest text is the largest number. A lot
// holding anything but digits is not a number and takes no part.
std::string ClsCmnCptes::ObtieneLoteAutomatico() {
    auto rs = abrir("SELECT DISTINCT NroLote From v_mv_stock WHERE (SUBSTRING(NroLote, 1, 1) = ' ') "
                    "ORDER BY NroLote DESC");
    std::string maximo;
    for (; hayFila(rs); rs->MoveNext()) {
        const std::string lote = vbrt::trim(campo(rs, "NroLote"));
        if (soloDigitos(lote)) {
            maximo = lote;
            break;
        }
    }
    cierra(rs);
    return maximo.empty() ? "1" : masUno(maximo);
}
