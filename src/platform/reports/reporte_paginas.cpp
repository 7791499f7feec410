// Reports drawn on pages: the printer, PDF files and the preview window.
//
// Every page is laid out in columns of one fixed-pitch face sized so the
// widest line fits the page; each cell is drawn in its own column's box (a
// right-aligned figure against the box's right edge), so a device whose glyphs
// come out wider than measured (the preview draws at screen resolution) cuts
// at most inside a cell, never the page's last column; the face is measured on
// the device itself, so a coarse one (the preview) gets a face that fits it.
// The preview pages are the PDF's: the same paper and margins, the whole page
// shown at the largest size the screen allows. A free text (a company text,
// the title, a header line, a note or group line of the body, a closing line)
// longer than the page is broken at its blanks onto as many lines as it
// needs, so a long remark typed for the run is printed whole. No cell is cut
// either: a column is at least as wide as its title and as the longest word
// of its cells (a figure, a voucher number) where the text has no room to run
// on; a text left-aligned runs on over the empty cells to its right, and one
// longer than that room is broken at its blanks onto continuation lines of its
// row, the row's other cells on its first line. A page counts every line it
// prints: its head's, each piece of a broken text, each line of a row, the
// closing lines; what has no room left on a page (the pieces of one text, the
// lines of one row, the closing block) starts the next one.
#include <QBuffer>
#include <QDateTime>
#include <QFont>
#include <QFontMetrics>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QScreen>
#include <QGuiApplication>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPointer>
#include <QApplication>
#include <algorithm>
#include <vector>

#include "platform/reports/reporte_salidas.h"
#include "platform/ui/placement.h"
#include "platform/runtime/errors.h"
#include "platform/runtime/files.h"

namespace reportes {
namespace {

QString q(const std::string& s) { return QString::fromStdString(s); }

// A word longer than this breaks inside where its column has no room for it,
// rather than widening the column past the page.
constexpr int kPalabraMasLarga = 40;

bool esFila(TipoLinea t) { return t == TipoLinea::Detalle || t == TipoLinea::Subtotal || t == TipoLinea::Total; }

QString textoDe(const std::vector<std::string>& celdas, size_t i) {
    return i < celdas.size() ? q(celdas[i]).trimmed() : QString();
}

// The characters cell i of a row may take: its column's and, for a text
// aligned left, those of the empty cells after it with the blanks between.
int espacio(const std::vector<std::string>& celdas, const std::vector<Columna>& cols, size_t i) {
    int n = cols[i].ancho;
    if (cols[i].derecha) return n;
    for (size_t k = i + 1; k < cols.size() && textoDe(celdas, k).isEmpty(); ++k) n += 1 + cols[k].ancho;
    return n;
}

int palabraMasLarga(const QString& t) {
    qsizetype n = 0;
    for (const QString& w : t.split(u' ', Qt::SkipEmptyParts)) n = std::max(n, w.size());
    return static_cast<int>(n);
}

// Where each column starts, in characters from the left edge.
std::vector<int> inicios(const std::vector<Columna>& cols) {
    std::vector<int> r;
    int x = 0;
    for (const auto& c : cols) {
        r.push_back(x);
        x += c.ancho + 1;
    }
    return r;
}

int anchoEnCaracteres(const std::vector<Columna>& cols) {
    int n = 0;
    for (const auto& c : cols) n += c.ancho + 1;
    return n < 60 ? 60 : n;
}

// A free text broken into lines of at most `ancho` characters: at the last
// blank that fits, or inside a word longer than a whole line. The blanks a
// break falls on are dropped; a text that fits is one line, as it stands.
QStringList renglones(const QString& texto, int ancho) {
    QStringList out;
    QString resto = texto;
    while (resto.size() > ancho) {
        qsizetype corte = resto.lastIndexOf(u' ', ancho);
        // Only leading blanks before it (an indented text): cut inside the word.
        if (corte <= 0 || resto.left(corte).trimmed().isEmpty()) corte = ancho;
        out.push_back(resto.left(corte));
        resto = resto.mid(corte);
        while (resto.startsWith(u' ')) resto.remove(0, 1);
    }
    if (!resto.isEmpty() || out.isEmpty()) out.push_back(resto);
    return out;
}

std::vector<std::string> renglones(const std::string& texto, int ancho) {
    std::vector<std::string> out;
    for (const QString& t : renglones(q(texto), ancho)) out.push_back(t.toStdString());
    return out;
}

// A row whose texts do not fit their room as the lines it prints: each text
// broken at its blanks, its pieces down its column; the row's last line keeps
// the row's tie to the line after it.
void parteFila(const Linea& l, const std::vector<Columna>& cols, std::vector<Linea>& out) {
    std::vector<QStringList> trozos(cols.size());
    qsizetype alto = 1;
    for (size_t i = 0; i < cols.size(); ++i) {
        const QString t = textoDe(l.celdas, i);
        if (t.isEmpty()) continue;
        trozos[i] = renglones(t, espacio(l.celdas, cols, i));
        alto = std::max(alto, trozos[i].size());
    }
    if (alto == 1) {
        out.push_back(l);
        return;
    }
    for (qsizetype k = 0; k < alto; ++k) {
        Linea parte{l.tipo, std::vector<std::string>(cols.size()), true};
        for (size_t i = 0; i < cols.size(); ++i)
            if (k < trozos[i].size()) parte.celdas[i] = trozos[i][k].toStdString();
        out.push_back(std::move(parte));
    }
    out.back().conLaSiguiente = l.conLaSiguiente;
}

}  // namespace

std::vector<Columna> ColumnasImpresas(const Reporte& r) {
    std::vector<Columna> cols = r.columnas;
    for (auto& c : cols) c.ancho = std::max(c.ancho, static_cast<int>(q(c.titulo).trimmed().size()));
    const std::vector<Columna> base = cols;
    for (const Linea& l : r.lineas) {
        if (!esFila(l.tipo)) continue;
        for (size_t i = 0; i < cols.size() && i < l.celdas.size(); ++i) {
            const int palabra = std::min(kPalabraMasLarga, palabraMasLarga(textoDe(l.celdas, i)));
            const int falta = palabra - espacio(l.celdas, base, i);
            if (falta > 0) cols[i].ancho = std::max(cols[i].ancho, base[i].ancho + falta);
        }
    }
    return cols;
}

Reporte ConLineasPartidas(const Reporte& r, int ancho) {
    Reporte out = r;
    out.columnas = ColumnasImpresas(r);
    out.lineas.clear();
    out.pie.clear();
    auto agrega = [&](TipoLinea tipo, const std::string& texto) {
        for (std::string& parte : renglones(texto, ancho)) out.lineas.push_back({tipo, {std::move(parte)}, true});
        out.lineas.back().conLaSiguiente = false;
    };
    for (const Linea& l : r.lineas) {
        const bool libre = l.tipo == TipoLinea::Grupo || l.tipo == TipoLinea::Texto;
        if (l.celdas.empty()) out.lineas.push_back(l);
        else if (libre) agrega(l.tipo, l.celdas[0]);
        else parteFila(l, out.columnas, out.lineas);
    }
    if (!r.pie.empty()) {
        out.lineas.push_back({TipoLinea::Texto, {std::string()}, true});
        for (const std::string& s : r.pie) {
            agrega(TipoLinea::Texto, s);
            out.lineas.back().conLaSiguiente = true;
        }
        out.lineas.back().conLaSiguiente = false;
    }
    return out;
}

int Dibuja(const Reporte& r, QPagedPaintDevice& dispositivo) {
    QPainter p(&dispositivo);
    if (!p.isActive()) vbrt::raise(vbrt::err::PathFileAccess, "No se pudo iniciar la impresion del reporte");
    const QRect area = p.viewport();
    // A fixed-pitch font sized so the widest line fits the page.
    QFont fuente(QStringLiteral("Monospace"));
    fuente.setStyleHint(QFont::TypeWriter);
    fuente.setPointSizeF(10);
    p.setFont(fuente);
    // One character of the grid; a little room to spare: hinting may widen
    // the glyphs a device draws.
    auto pasoDe = [&](const QFont& f) { return QFontMetricsF(f, &dispositivo).horizontalAdvance(QString(100, u'M')) / 100; };
    const int caracteres = anchoEnCaracteres(ColumnasImpresas(r));
    // A small face on a coarse device (the preview's screen) advances more than
    // its size says: it is measured again at each size until the line fits.
    for (int intento = 0; intento < 8; ++intento) {
        const double ancho = pasoDe(fuente) * caracteres * 1.02;
        if (ancho <= area.width()) break;
        fuente.setPointSizeF(fuente.pointSizeF() * area.width() / ancho);
    }
    p.setFont(fuente);
    const QFontMetricsF fm(fuente, &dispositivo);
    const double alto = fm.lineSpacing();
    const double paso = pasoDe(fuente);  // one character
    // The characters a free text may take on one line, with the same room to
    // spare as the columns.
    const int porRenglon = std::max(20, static_cast<int>(area.width() / (paso * 1.02)));
    // The page's head, each text broken to the page's width.
    std::vector<QStringList> empresa;
    for (const auto& e : r.empresa) empresa.push_back(renglones(q(e), porRenglon));
    const QStringList titulo = renglones(q(r.titulo), porRenglon);
    const QStringList subtitulo =
        q(r.subtitulo).trimmed().isEmpty() ? QStringList() : renglones(q(r.subtitulo), porRenglon);
    QStringList cabecera;
    for (const auto& c : r.cabecera) cabecera += renglones(q(c), porRenglon);
    // Title and subtitle take a line each, and the gaps four more; a longer one
    // its own lines.
    int fijas = static_cast<int>(cabecera.size() + titulo.size() + std::max<qsizetype>(1, subtitulo.size())) + 4;
    for (const auto& e : empresa) fijas += static_cast<int>(e.size());
    const int porPagina = std::max(5, static_cast<int>(area.height() / alto) - fijas - 2);
    const Reporte partido = ConLineasPartidas(r, porRenglon);
    const auto paginas = Paginas(partido, porPagina);
    const auto& columnas = partido.columnas;
    const std::vector<int> desde = inicios(columnas);
    const QString impreso = QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm"));
    std::vector<std::string> titulos;
    for (const auto& c : columnas) titulos.push_back(c.titulo);
    for (size_t n = 0; n < paginas.size(); ++n) {
        if (n) dispositivo.newPage();
        double y = alto;
        auto escribe = [&](const QString& texto, bool negrita = false) {
            QFont f = fuente;
            f.setBold(negrita);
            p.setFont(f);
            p.drawText(QPointF(0, y), texto);
            y += alto;
        };
        // A row of cells, each in its box: its column, and the empty ones it
        // runs on over.
        auto fila = [&](const std::vector<std::string>& celdas, bool negrita) {
            QFont f = fuente;
            f.setBold(negrita);
            p.setFont(f);
            for (size_t i = 0; i < columnas.size(); ++i) {
                const Columna& c = columnas[i];
                const QString t = textoDe(celdas, i);
                if (t.isEmpty()) continue;
                const QRectF caja(desde[i] * paso, y - fm.ascent(), espacio(celdas, columnas, i) * paso, alto);
                p.drawText(caja, (c.derecha ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignTop | Qt::TextSingleLine | Qt::TextDontClip, t);
            }
            y += alto;
        };
        for (size_t i = 0; i < empresa.size(); ++i)
            for (const QString& t : empresa[i]) escribe(t, i == 0);
        y += alto / 2;
        for (const QString& t : titulo) escribe(t, true);
        for (const QString& t : subtitulo) escribe(t);
        for (const QString& t : cabecera) escribe(t);
        y += alto / 2;
        if (!titulos.empty()) {
            fila(titulos, true);
            p.drawLine(QPointF(0, y - alto * 0.8), QPointF(area.width(), y - alto * 0.8));
        }
        for (const Linea* l : paginas[n]) {
            switch (l->tipo) {
            case TipoLinea::Grupo: escribe(q(l->celdas.empty() ? std::string() : l->celdas[0]), true); break;
            case TipoLinea::Texto: escribe(q(l->celdas.empty() ? std::string() : l->celdas[0])); break;
            case TipoLinea::Detalle: fila(l->celdas, false); break;
            case TipoLinea::Subtotal:
            case TipoLinea::Total: fila(l->celdas, true); break;
            }
        }
        if (r.anulado) {
            p.save();
            QFont sello = fuente;
            sello.setPointSizeF(fuente.pointSizeF() * 6);
            sello.setBold(true);
            p.setFont(sello);
            p.setPen(QColor(200, 0, 0, 120));
            p.translate(area.width() / 2.0, area.height() / 2.0);
            p.rotate(-30);
            p.drawText(QRectF(-area.width(), -area.height() / 4.0, 2.0 * area.width(), area.height() / 2.0),
                       Qt::AlignCenter, QStringLiteral("ANULADO"));
            p.restore();
        }
        p.setFont(fuente);
        p.drawText(QRectF(0, area.height() - alto * 1.5, area.width(), alto * 1.5), Qt::AlignLeft | Qt::AlignBottom,
                   QStringLiteral("Pagina %1 de %2").arg(n + 1).arg(paginas.size()));
        p.drawText(QRectF(0, area.height() - alto * 1.5, area.width(), alto * 1.5), Qt::AlignRight | Qt::AlignBottom,
                   QStringLiteral("Impreso el %1 por %2").arg(impreso, q(r.usuario)));
    }
    // The device's own word on what it was given: a page it could not take
    // leaves a document that is not the report.
    if (!p.end()) vbrt::raise(vbrt::err::PathFileAccess, "No se pudo terminar la impresion del reporte");
    return static_cast<int>(paginas.size());
}

QPageLayout PaginaDelReporte() {
    // A4 with 12 mm margins: the PDF file's page, and the preview's.
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(12, 12, 12, 12),
                       QPageLayout::Millimeter);
}

int EscribePDF(const Reporte& r, const std::string& archivo) {
    // The PDF writer says nothing of a write that failed: the document is made
    // in memory and written to the file in one checked write.
    QBuffer documento;
    documento.open(QIODevice::WriteOnly);
    int paginas = 0;
    {
        QPdfWriter pdf(&documento);
        pdf.setPageLayout(PaginaDelReporte());
        pdf.setTitle(q(r.titulo));
        pdf.setResolution(300);
        paginas = Dibuja(r, pdf);
    }
    const QByteArray& bytes = documento.data();
    vbrt::writeWholeFile(archivo, std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())));
    return paginas;
}

void EnviaAImpresora(const Reporte& r, const std::string& impresora) {
    const QPrinterInfo info = QPrinterInfo::printerInfo(q(impresora));
    if (info.isNull()) vbrt::raise(vbrt::err::PathNotFound, "La impresora " + impresora + " no existe");
    QPrinter printer(info, QPrinter::HighResolution);
    printer.setDocName(q(r.titulo));
    Dibuja(r, printer);
}

namespace {
std::vector<QPointer<QPrintPreviewDialog>>& vistas() {
    static std::vector<QPointer<QPrintPreviewDialog>> v;
    return v;
}
}  // namespace

void MuestraVistaPrevia(const Reporte& r) {
    auto* dlg = new QPrintPreviewDialog(QApplication::activeWindow());
    dlg->setAttribute(Qt::WA_DeleteOnClose);
    dlg->setWindowModality(Qt::NonModal);
    dlg->setWindowTitle(q(r.titulo));
    dlg->printer()->setPageLayout(PaginaDelReporte());
    // The window draws from its own copy: the caller's report may be gone.
    QObject::connect(dlg, &QPrintPreviewDialog::paintRequested, dlg, [copia = r](QPrinter* printer) {
        try {
            Dibuja(copia, *printer);
        } catch (const vbrt::Error&) {
            // The printer of the preview could not start: the window stays empty.
        }
    });
    // The whole page at the largest size the screen allows: as tall as the
    // screen's free height, as wide as the page then needs.
    if (const QScreen* pantalla = QGuiApplication::primaryScreen()) {
        const QRect libre = pantalla->availableGeometry();
        const int alto = libre.height() * 9 / 10;
        const int ancho = std::min(libre.width() * 9 / 10, alto * 210 / 297 + 120);
        dlg->resize(std::max(ancho, dlg->sizeHint().width()), alto);
    }
    QWidget* abre = ui::ventanaQueAbre(dlg);
    if (auto* vista = dlg->findChild<QPrintPreviewWidget*>()) vista->setZoomMode(QPrintPreviewWidget::FitInView);
    dlg->show();
    // Placed once shown: its tool bar widens it to what it needs.
    ui::colocaVentana(dlg, ui::esquinaCentrada(dlg, abre, dlg->size()), dlg->size());
    vistas().emplace_back(dlg);
}

int VistasPreviasAbiertas() {
    int n = 0;
    for (const auto& v : vistas())
        if (v && v->isVisible()) ++n;
    return n;
}

void CierraVistasPrevias() {
    for (auto& v : vistas())
        if (v) delete v.data();
    vistas().clear();
}

}  // namespace reportes
