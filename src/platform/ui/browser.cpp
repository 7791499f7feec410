#include "platform/ui/browser.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QGuiApplication>
#include <QHash>
#include <QImage>
#include <QPalette>
#include <QPointer>
#include <QRegularExpression>
#include <QStyle>
#include <QTextBrowser>
#include <QTextTable>
#include <QUrl>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <utility>
#include <vector>

#include "platform/runtime/files.h"
#include "platform/runtime/text.h"
#include "platform/ui/units.h"

namespace ui {

namespace {

QString qs(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }
std::string ss(const QString& s) { return s.toStdString(); }

bool startsWithNoCase(const QString& s, const char* prefix) { return s.startsWith(QLatin1String(prefix), Qt::CaseInsensitive); }

bool isWindowsDrivePath(const QString& s) {
    return s.size() >= 3 && s[0].isLetter() && s[1] == ':' && (s[2] == '\\' || s[2] == '/');
}

// A local address as a file URL; an empty URL for any other address.
QUrl localUrlOf(const QString& address) {
    QString a = address;
    if (startsWithNoCase(a, "file:")) {
        a.replace('\\', '/');
        return QUrl(a, QUrl::TolerantMode);
    }
    if (a.startsWith('/') || a.startsWith('\\') || isWindowsDrivePath(a)) {
        a.replace('\\', '/');
        // A path followed by "?query" or "#fragment", as the handler text gives a link.
        QString fragment, query;
        if (const qsizetype hash = a.indexOf('#'); hash >= 0) {
            fragment = a.mid(hash + 1);
            a.truncate(hash);
        }
        if (const qsizetype mark = a.indexOf('?'); mark >= 0) {
            query = a.mid(mark + 1);
            a.truncate(mark);
        }
        QUrl u;
        u.setScheme("file");
        u.setPath(a, QUrl::TolerantMode);
        if (!query.isNull()) u.setQuery(query, QUrl::DecodedMode);
        if (!fragment.isNull()) u.setFragment(fragment, QUrl::DecodedMode);
        return u;
    }
    return {};
}

// The decoded local path of a file URL, with its query and fragment as written.
QString decodedLocalText(const QUrl& u) {
    QString text = u.path(QUrl::FullyDecoded);
    if (u.hasQuery()) text += '?' + u.query(QUrl::FullyDecoded);
    if (u.hasFragment()) text += '#' + u.fragment(QUrl::FullyDecoded);
    return text;
}

// The file a local URL names, looked up without regard to case.
std::string filePathOf(const QUrl& u) { return vbrt::resolvePath(ss(u.path(QUrl::FullyDecoded))); }

// A folder or an unreadable file is no page: reading one would throw from
// inside the stream.
bool readFile(const std::string& path, std::string& bytes) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return false;
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    try {
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    } catch (const std::exception&) {
        return false;
    }
    return !in.bad();
}

QString fromAnsiFile(const std::string& bytes) { return qs(vbrt::fromAnsi(bytes)); }

// ---- mending the old pages ----

// Colour attributes written without "#" (BGCOLOR=E0EFE0).
QString mendColourAttributes(QString html) {
    static const QRegularExpression re(R"(\b((?:bg)?color)\s*=\s*(["']?)([0-9A-Fa-f]{6})(?![0-9A-Za-z]))",
                                       QRegularExpression::CaseInsensitiveOption);
    html.replace(re, R"(\1=\2#\3)");
    return html;
}

// A "<" that starts no tag (a value such as "Precio < 100") is text, as the
// old engine read it.
QString mendLoneLessThan(QString html) {
    static const QRegularExpression re(R"(<(?![A-Za-z/!?]))");
    html.replace(re, "&lt;");
    return html;
}

// The text with the second captured group of every match put in lower case.
QString lowerSecondGroup(const QString& text, const QRegularExpression& re) {
    QString out;
    qsizetype last = 0;
    for (auto it = re.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        out += text.mid(last, m.capturedStart(2) - last);
        out += m.captured(2).toLower();
        last = m.capturedEnd(2);
    }
    out += text.mid(last);
    return out;
}

// Class names matched without regard to case: both sides go to lower case.
QString lowerClassAttributes(const QString& html) {
    static const QRegularExpression re(R"(\bclass\s*=\s*(["']?)([^"'\s>]+))", QRegularExpression::CaseInsensitiveOption);
    return lowerSecondGroup(html, re);
}

QString mendStyleSheet(const QString& css) {
    // Selectors (outside the declaration blocks) to lower case, comments kept out.
    QString out;
    out.reserve(css.size() + 64);
    int depth = 0;
    bool comment = false;
    for (qsizetype i = 0; i < css.size(); ++i) {
        const QChar c = css[i];
        if (comment) {
            if (c == '*' && i + 1 < css.size() && css[i + 1] == '/') {
                comment = false;
                ++i;
            }
            continue;
        }
        if (c == '/' && i + 1 < css.size() && css[i + 1] == '*') {
            comment = true;
            ++i;
            continue;
        }
        if (c == '{') ++depth;
        if (c == '}' && depth > 0) --depth;
        out += depth == 0 ? c.toLower() : c;
    }
    // Property names to lower case; unitless font sizes are pixels; "bolder" is bold.
    static const QRegularExpression prop(R"(([{;]\s*)([A-Za-z-]+)(\s*:))");
    QString mended = lowerSecondGroup(out, prop);
    static const QRegularExpression size(R"((font-size\s*:\s*)(\d+(?:\.\d+)?)(?=\s*[;}]))");
    mended.replace(size, R"(\1\2px)");
    static const QRegularExpression bolder(R"(\bbolder\b)", QRegularExpression::CaseInsensitiveOption);
    mended.replace(bolder, "bold");
    return mended;
}

// Named references written without ";" read as HTML5 reads them: the names that
// may stand alone (the Latin-1 letters and signs, amp, lt, gt, quot) are taken
// at their longest, so "&nbsp0" is a no-break space and "0". Inside a tag (an
// attribute value) a name followed by a letter, a digit or "=" stays text.
QString mendBareReferences(const QString& html) {
    static const char* const latin1[96] = {
        "nbsp",   "iexcl",  "cent",   "pound",  "curren", "yen",    "brvbar", "sect",   "uml",    "copy",   "ordf",
        "laquo",  "not",    "shy",    "reg",    "macr",   "deg",    "plusmn", "sup2",   "sup3",   "acute",  "micro",
        "para",   "middot", "cedil",  "sup1",   "ordm",   "raquo",  "frac14", "frac12", "frac34", "iquest", "Agrave",
        "Aacute", "Acirc",  "Atilde", "Auml",   "Aring",  "AElig",  "Ccedil", "Egrave", "Eacute", "Ecirc",  "Euml",
        "Igrave", "Iacute", "Icirc",  "Iuml",   "ETH",    "Ntilde", "Ograve", "Oacute", "Ocirc",  "Otilde", "Ouml",
        "times",  "Oslash", "Ugrave", "Uacute", "Ucirc",  "Uuml",   "Yacute", "THORN",  "szlig",  "agrave", "aacute",
        "acirc",  "atilde", "auml",   "aring",  "aelig",  "ccedil", "egrave", "eacute", "ecirc",  "euml",   "igrave",
        "iacute", "icirc",  "iuml",   "eth",    "ntilde", "ograve", "oacute", "ocirc",  "otilde", "ouml",   "divide",
        "oslash", "ugrave", "uacute", "ucirc",  "uuml",   "yacute", "thorn",  "yuml"};
    static const QHash<QString, int> names = [] {
        QHash<QString, int> h;
        for (int i = 0; i < 96; ++i) h.insert(QString::fromLatin1(latin1[i]), 160 + i);
        for (const auto& [n, code] : std::initializer_list<std::pair<const char*, int>>{
                 {"amp", 38}, {"AMP", 38}, {"lt", 60}, {"LT", 60}, {"gt", 62}, {"GT", 62}, {"quot", 34}, {"QUOT", 34},
                 {"COPY", 169}, {"REG", 174}})
            h.insert(QString::fromLatin1(n), code);
        return h;
    }();
    constexpr qsizetype kLongest = 6;
    auto isNameChar = [](QChar c) { return c.unicode() < 128 && c.isLetterOrNumber(); };
    QString out;
    out.reserve(html.size());
    bool inTag = false;
    for (qsizetype i = 0; i < html.size();) {
        const QChar c = html[i];
        if (c == '<') inTag = true;
        else if (c == '>') inTag = false;
        if (c != '&' || i + 1 >= html.size() || !html[i + 1].isLetter()) {
            out += c;
            ++i;
            continue;
        }
        qsizetype end = i + 1;
        while (end < html.size() && isNameChar(html[end])) ++end;
        int code = 0;
        qsizetype length = 0;
        if (end >= html.size() || html[end] != ';') {  // with its ";" the toolkit reads it already
            for (qsizetype n = std::min(end - i - 1, kLongest); n >= 2 && !code; --n)
                if (const auto it = names.constFind(html.mid(i + 1, n)); it != names.constEnd()) {
                    code = it.value();
                    length = n;
                }
        }
        const qsizetype after = i + 1 + length;
        const QChar next = after < html.size() ? html[after] : QChar();
        if (!code || (inTag && (isNameChar(next) || next == '='))) {
            out += c;
            ++i;
            continue;
        }
        out += "&#" + QString::number(code) + ';';
        i = after;
    }
    return out;
}

// Tables nested as a browser nests them. A table opened between the rows of
// another (not inside one of its cells) closes that one first, and rows and
// cells written where no table is open are no table at all: the toolkit would
// otherwise nest the first inside an invented cell and build an invented
// table of the others, squeezing a page's sections into a part of its width
// or side by side.
QString mendTableNesting(const QString& html) {
    static const QRegularExpression tag(R"(<!--.*?-->|<(/?)(table|tr|td|th)\b[^>]*>)",
                                        QRegularExpression::CaseInsensitiveOption |
                                            QRegularExpression::DotMatchesEverythingOption);
    struct Open {
        bool inCell = false;
    };
    std::vector<Open> tables;
    QString out;
    out.reserve(html.size());
    qsizetype last = 0;
    for (auto it = tag.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        out += html.mid(last, m.capturedStart() - last);
        last = m.capturedEnd();
        const QString name = m.captured(2).toLower();
        if (name.isEmpty()) {  // a comment stays as written
            out += m.captured(0);
            continue;
        }
        const bool closing = !m.captured(1).isEmpty();
        if (name == "table" && !closing) {
            while (!tables.empty() && !tables.back().inCell) {
                out += "</table>";
                tables.pop_back();
            }
            tables.push_back({});
            out += m.captured(0);
            continue;
        }
        if (tables.empty()) continue;  // a row, a cell or an end of table with no table open
        if (name == "table") tables.pop_back();
        else tables.back().inCell = !closing && name != "tr";
        out += m.captured(0);
    }
    out += html.mid(last);
    return out;
}

// A table whose page does not set its cell padding gets a browser's pixel
// around each cell's text (the toolkit gives none); one that sets it, even
// to nothing, keeps what it sets.
QString mendCellPadding(const QString& html) {
    static const QRegularExpression table(R"(<table\b([^>]*)>)", QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression padding(R"(\bcellpadding\s*=)", QRegularExpression::CaseInsensitiveOption);
    QString out;
    out.reserve(html.size() + 64);
    qsizetype last = 0;
    for (auto it = table.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        if (padding.match(m.captured(1)).hasMatch()) continue;
        out += html.mid(last, m.capturedEnd(1) - last);
        out += " cellpadding=1";
        last = m.capturedEnd(1);
    }
    out += html.mid(last);
    return out;
}

// Links look as a browser shows them unless the page's own sheet, applied
// after this one, says otherwise.
QString defaultLinkStyle() {
    const QColor link = QGuiApplication::palette().color(QPalette::Link);
    return "a[href] { color: " + link.name() + "; text-decoration: underline }\n";
}

// The style sheets a page links, by their addresses as written.
QStringList linkedStyleSheets(const QString& html) {
    static const QRegularExpression link(R"(<link\b[^>]*>)", QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression href(R"re(\bhref\s*=\s*(?:"([^"]*)"|'([^']*)'|([^\s>]+)))re",
                                         QRegularExpression::CaseInsensitiveOption);
    QStringList sheets;
    for (auto it = link.globalMatch(html); it.hasNext();) {
        const QString tag = it.next().captured(0);
        if (!tag.contains("stylesheet", Qt::CaseInsensitive)) continue;
        const auto m = href.match(tag);
        if (!m.hasMatch()) continue;
        for (int g = 1; g <= 3; ++g)
            if (!m.captured(g).isEmpty()) sheets << m.captured(g);
    }
    return sheets;
}

QString noticePage(const QString& title, const QString& detail) {
    return "<html><body><h3>" + title.toHtmlEscaped() + "</h3><p>" + detail.toHtmlEscaped() + "</p></body></html>";
}


// The folder of a file, resolved (links, "..") as the system finds it.
std::string folderOf(const std::string& path) {
    std::error_code ec;
    const std::filesystem::path full = std::filesystem::weakly_canonical(std::filesystem::absolute(path, ec), ec);
    return full.parent_path().string();
}

// Whether the file lies in that folder or below it ("" stands for any folder).
bool inside(const std::string& path, const std::string& folder) {
    if (folder.empty()) return true;
    std::error_code ec;
    const std::string full = std::filesystem::weakly_canonical(std::filesystem::absolute(path, ec), ec).string();
    return full.size() > folder.size() && full.compare(0, folder.size(), folder) == 0 &&
           (folder.back() == '/' || full[folder.size()] == '/');
}

// Tables set side by side in the cells of another keep a gap between them,
// as the old engine drew them; the pages give their cells no padding.
void spaceNestedTables(QTextDocument& page) {
    constexpr qreal kGap = 8;
    std::vector<QTextFrame*> pending{page.rootFrame()};
    while (!pending.empty()) {
        QTextFrame* frame = pending.back();
        pending.pop_back();
        for (QTextFrame* child : frame->childFrames()) {
            pending.push_back(child);
            auto* table = qobject_cast<QTextTable*>(child);
            auto* outer = qobject_cast<QTextTable*>(frame);
            if (!table || !outer) continue;
            // The gap is the holding cell's: a table as wide as its cell still fits.
            QTextTableCell cell = outer->cellAt(table->firstPosition());
            if (!cell.isValid()) continue;
            QTextTableCellFormat format = cell.format().toTableCellFormat();
            format.setRightPadding(std::max(format.rightPadding(), kGap));
            cell.setFormat(format);
        }
    }
}

// The widest line of a table cell's text, its padding included.
qreal widestLineOf(const QTextTableCell& cell, qreal padding) {
    qreal widest = 0;
    for (auto it = cell.begin(); !it.atEnd(); ++it) {
        const QTextLayout* layout = it.currentBlock().layout();
        if (!it.currentBlock().isValid() || !layout) continue;
        for (int i = 0; i < layout->lineCount(); ++i) widest = std::max(widest, layout->lineAt(i).naturalTextWidth());
    }
    const QTextTableCellFormat format = cell.format().toTableCellFormat();
    const auto side = [&](QTextFormat::Property p) {
        return format.hasProperty(p) ? format.doubleProperty(p) : padding;
    };
    return widest + side(QTextFormat::TableCellLeftPadding) + side(QTextFormat::TableCellRightPadding);
}

// A table as wide as its page shares the width over its columns in proportion
// to their widest text, as a browser shares it (the toolkit gives each column
// the same part): two such tables, one under the other, keep their last
// columns one under the other although they have more or fewer columns.
// Tables with joined cells or tables within are left as the toolkit lays them.
void shareWidthAsABrowser(QTextDocument& page) {
    std::vector<QTextTable*> simple;
    std::vector<QTextFrame*> pending{page.rootFrame()};
    while (!pending.empty()) {
        QTextFrame* frame = pending.back();
        pending.pop_back();
        for (QTextFrame* child : frame->childFrames()) pending.push_back(child);
        auto* table = qobject_cast<QTextTable*>(frame);
        if (!table || !frame->childFrames().isEmpty()) continue;
        const QTextTableFormat format = table->format();
        if (format.width().type() != QTextLength::PercentageLength) continue;
        const auto constraints = format.columnWidthConstraints();
        if (std::any_of(constraints.begin(), constraints.end(),
                        [](const QTextLength& l) { return l.type() != QTextLength::VariableLength; }))
            continue;  // the page gives its columns' widths
        bool joined = false;
        for (int r = 0; r < table->rows() && !joined; ++r)
            for (int c = 0; c < table->columns() && !joined; ++c) {
                const QTextTableCell cell = table->cellAt(r, c);
                joined = cell.rowSpan() > 1 || cell.columnSpan() > 1;
            }
        if (!joined && table->columns() > 1) simple.push_back(table);
    }
    if (simple.empty()) return;
    // Each text on one line: the widest a column asks for.
    const qreal before = page.textWidth();
    page.setTextWidth(100000);
    page.documentLayout()->documentSize();
    std::vector<std::vector<qreal>> widths;
    for (QTextTable* table : simple) {
        std::vector<qreal> widest(static_cast<size_t>(table->columns()), 0);
        const qreal padding = table->format().cellPadding();
        for (int r = 0; r < table->rows(); ++r)
            for (int c = 0; c < table->columns(); ++c)
                widest[static_cast<size_t>(c)] =
                    std::max(widest[static_cast<size_t>(c)], widestLineOf(table->cellAt(r, c), padding));
        widths.push_back(std::move(widest));
    }
    page.setTextWidth(before);
    for (size_t t = 0; t < simple.size(); ++t) {
        qreal total = 0;
        for (const qreal w : widths[t]) total += w;
        if (total <= 0) continue;
        QList<QTextLength> shares;
        for (const qreal w : widths[t]) shares.append(QTextLength(QTextLength::PercentageLength, 100 * w / total));
        QTextTableFormat format = simple[t]->format();
        format.setColumnWidthConstraints(shares);
        simple[t]->setFormat(format);
    }
}

}  // namespace

// ---------------------------------------------------------------- the page and its view

// The shown page; lives with the browser, so pages load without a window.
class PageDocument : public QTextDocument {
public:
    PageDocument() {
        // Lines break between words only: a name, a date or an amount is
        // never cut inside, a table too narrow for its words grows instead.
        QTextOption option = defaultTextOption();
        option.setWrapMode(QTextOption::WordWrap);
        setDefaultTextOption(option);
    }

    // The folder the page's images may come from ("" for any).
    std::string folder;

protected:
    QVariant loadResource(int type, const QUrl& name) override {
        // The page's style sheets are applied when it is loaded.
        if (type == QTextDocument::StyleSheetResource) return QString();
        if (type == QTextDocument::ImageResource) {
            const QUrl u = baseUrl().resolved(name);
            if (u.isLocalFile()) {
                const std::string path = filePathOf(u);
                if (inside(path, folder)) {
                    QImage image(qs(path));
                    if (!image.isNull()) return image;
                }
            }
            // An image refused or missing still gets a picture: given none,
            // the document would open a full path by itself.
            return missingImage();
        }
        return {};
    }

private:
    static QImage missingImage() {
        QImage image(16, 16, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        return image;
    }
};

class BrowserView : public QTextBrowser {
public:
    BrowserView(WebBrowser* browser, QTextDocument* page, QWidget* parent)
        : QTextBrowser(parent), browser_(browser) {
        setOpenLinks(false);
        setOpenExternalLinks(false);
        setReadOnly(true);
        setDocument(page);
        setWordWrapMode(QTextOption::WordWrap);
        connect(this, &QTextBrowser::anchorClicked, this, [this](const QUrl& url) {
            if (browser_) browser_->linkClicked(ss(url.toString(QUrl::FullyEncoded)));
        });
    }
    void detach() { browser_ = nullptr; }

    // Scrolls to the named anchor now, or once the view is laid out and shown.
    void showAnchor(const QString& anchor) {
        pendingAnchor_ = anchor;
        if (isVisible()) scrollToPending();
    }

protected:
    void showEvent(QShowEvent* event) override {
        QTextBrowser::showEvent(event);
        scrollToPending();
    }

private:
    void scrollToPending() {
        if (pendingAnchor_.isEmpty()) return;
        scrollToAnchor(pendingAnchor_);
        pendingAnchor_.clear();
    }

    WebBrowser* browser_;
    QString pendingAnchor_;
};

struct WebBrowser::ViewHolder {
    PageDocument page;
    QPointer<BrowserView> view;
};

// ---------------------------------------------------------------- the browser

WebBrowser::WebBrowser(Form* form, std::string name, int index)
    : Control(form, std::move(name), index), view_(std::make_unique<ViewHolder>()) {
    c_.width = 8895;
    c_.height = 6750;
}

WebBrowser::~WebBrowser() { widgetDestroyed(); }

QWidget* WebBrowser::createWidget(QWidget* parent) {
    auto* view = new BrowserView(this, &view_->page, parent);
    view_->view = view;
    view->showAnchor(anchor_);
    return view;
}

void WebBrowser::widgetDestroyed() {
    if (!view_->view) return;
    view_->view->detach();
    view_->view->setDocument(nullptr);  // the page stays with the browser
    view_->view = nullptr;
}

namespace {

// The local file an address names, a link resolved against the page it was
// found on (`page`, empty for none); an empty URL for any other address.
QUrl targetOf(const std::string& url, const QUrl& page) {
    const QString address = qs(url);
    QUrl local = localUrlOf(address);
    if (local.isEmpty() && !page.isEmpty()) {
        // A link written relative to its page: resolved against the page's folder.
        const QUrl link(QString(address).replace('\\', '/'), QUrl::TolerantMode);
        if (link.isRelative() && !address.isEmpty()) local = page.resolved(link);
    }
    return local.isLocalFile() ? local : QUrl();
}

// The text the handler sees for an address and the local file it names.
std::string handlerText(const std::string& url, const QUrl& local) {
    return local.isEmpty() ? url : ss(decodedLocalText(local).replace('/', '\\'));
}

}  // namespace

std::string WebBrowser::handlerAddress(const std::string& url, const std::string& pageUrl) {
    return handlerText(url, targetOf(url, pageUrl.empty() ? QUrl() : localUrlOf(qs(pageUrl))));
}

std::string WebBrowser::FileAddress(const std::string& path) {
    QString p = qs(path);
    p.replace('\\', '/');
    return ss(QUrl::fromLocalFile(p).toString(QUrl::FullyEncoded));
}

void WebBrowser::Navigate(const std::string& url) { go(url, false); }

void WebBrowser::linkClicked(const std::string& href) { go(href, true); }

void WebBrowser::go(const std::string& url, bool link) {
    // The file is taken from the address as given, never from the handler's
    // text: a "#" or "?" in a folder's name there reads as a fragment or query.
    const QUrl local = targetOf(url, link ? page_ : QUrl());
    const std::string address = handlerText(url, local);
    bool cancel = false;
    if (BeforeNavigate2) BeforeNavigate2(address, cancel);
    if (cancel) return;
    // The form's own page names the folder whose pages its links may open.
    if (!link && !local.isEmpty()) folder_ = folderOf(filePathOf(local));
    load(address, local);
}

void WebBrowser::Refresh() {
    if (!location_.empty()) load(location_, page_);
}

void WebBrowser::load(const std::string& address, const QUrl& local) {
    QTextDocument* v = &view_->page;
    location_ = address;
    page_ = local;
    found_ = false;
    anchor_.clear();
    if (startsWithNoCase(qs(address), "about:blank") || address.empty()) {
        v->setDefaultStyleSheet({});
        v->setHtml({});
        found_ = true;
    } else if (local.isEmpty()) {
        v->setDefaultStyleSheet({});
        v->setHtml(noticePage("No se puede mostrar la página",
                              "Este visor muestra sólo páginas del equipo: " + qs(address)));
    } else if (const std::string path = filePathOf(local); !inside(path, folder_)) {
        // A file away from the pages (a link to "/etc/passwd", "../../x") is no page of the system.
        v->setDefaultStyleSheet({});
        v->setHtml(noticePage("No se puede mostrar la página", "Dirección desconocida: " + qs(address)));
    } else {
        std::string bytes;
        if (!readFile(path, bytes)) {
            v->setDefaultStyleSheet({});
            v->setHtml(noticePage("No se encuentra la página", decodedLocalText(local)));
        } else {
            QString html = fromAnsiFile(bytes);
            const QUrl folder = QUrl::fromLocalFile(qs(path)).adjusted(QUrl::RemoveFilename);
            QString css;
            for (const QString& sheet : linkedStyleSheets(html)) {
                // A sheet, like a link, is read only from the pages folder.
                std::string cssBytes;
                const QUrl sheetUrl = folder.resolved(QUrl(QString(sheet).replace('\\', '/')));
                if (!sheetUrl.isLocalFile()) continue;
                const std::string sheetPath = filePathOf(sheetUrl);
                if (inside(sheetPath, folder_) && readFile(sheetPath, cssBytes)) css += fromAnsiFile(cssBytes) + '\n';
            }
            view_->page.folder = folder_;
            v->setBaseUrl(folder);
            v->setDefaultStyleSheet(defaultLinkStyle() + mendStyleSheet(css));
            v->setHtml(mendCellPadding(mendTableNesting(
                lowerClassAttributes(mendColourAttributes(mendBareReferences(mendLoneLessThan(html)))))));
            spaceNestedTables(*v);
            shareWidthAsABrowser(*v);
            anchor_ = local.fragment(QUrl::FullyDecoded);
            found_ = true;
        }
    }
    if (view_->view) view_->view->showAnchor(anchor_);
    if (DocumentComplete) DocumentComplete(address);
}

int WebBrowser::PageWidth(int from) {
    // Measured in the face the view shows it in: the view is made first.
    widget();
    QTextDocument& page = view_->page;
    const qreal before = page.textWidth();
    // The page laid out as narrow as it goes: each table at the width of its
    // widest words, lines broken between words only. A table's columns share
    // out the width they are given, so the page is laid out again at the
    // width it took until it takes no more.
    qreal narrowest = 1;
    for (int round = 0; round < 8; ++round) {
        page.setTextWidth(narrowest);
        const qreal taken = page.documentLayout()->documentSize().width();
        if (taken <= narrowest + 0.5) break;
        narrowest = taken;
    }
    // The toolkit's tables do not settle at one width: laid out at a width,
    // a page may take a few pixels more, or fewer. So each candidate width is
    // tried as the view may show it, with the vertical scroll bar and without
    // it (which of the two the view shows depends on the way it got there),
    // and the next candidate is the width the page took.
    const QStyle* style = QApplication::style();
    const int bar = style->pixelMetric(QStyle::PM_ScrollBarExtent);
    const int frame = 2 * style->pixelMetric(QStyle::PM_DefaultFrameWidth);
    auto overflow = [&page](int width) {
        page.setTextWidth(width);
        return static_cast<int>(std::ceil(page.documentLayout()->documentSize().width())) - width;
    };
    int outer = std::max(twipsToPixels(from), static_cast<int>(std::ceil(narrowest)) + frame + bar);
    for (int round = 0; round < 100; ++round) {
        const int wide = overflow(outer - frame);
        const int barred = overflow(outer - frame - bar);
        if (wide <= 0 && barred <= 0) break;
        outer += std::max({1, wide, barred});
    }
    page.setTextWidth(before);
    return pixelsToTwips(outer);
}

std::string WebBrowser::documentText() const {
    return ss(view_->page.toPlainText());
}

}  // namespace ui
