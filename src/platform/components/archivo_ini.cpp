/*
 * Finds an INI file by name and reads one key from it by scanning its lines. UbicaArchivo picks
 * the path, and decode turns the bytes into text. LeeValor then walks the lines, tracking whether
 * it is inside the wanted section, and returns the unquoted value of the first matching key. The
 * shorter LeeValor overload differs only in not handing the value back through a parameter.
 */
#include "platform/components/archivo_ini.h"

#include <QFile>
#include <QStringConverter>
#include <QStringDecoder>

#include "platform/runtime/files.h"
#include "platform/runtime/text.h"

namespace Zentrax2 {
namespace {

QString q(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

QString decode(const QByteArray& bytes) {
    QByteArray b = bytes;
    // The UTF-8 byte-order mark is dropped first so it does not stick to the first line's text.
    if (b.startsWith("\xEF\xBB\xBF")) b.remove(0, 3);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8(b);
    // A single invalid UTF-8 sequence sends the whole file through the 8-bit code page conversion
    // instead, so one file is not decoded half one way and half the other.
    if (!utf8.hasError()) return text;
    return q(vbrt::fromAnsi(std::string_view(b.constData(), static_cast<std::size_t>(b.size()))));
}

QString unquote(QString v) {
    v = v.trimmed();
    // Only a matching pair of the same quote kind is removed: "'abc\"" keeps both, and a lone
    // quote character stays as it is.
    if (v.size() >= 2 && (v.front() == v.back()) && (v.front() == u'"' || v.front() == u'\''))
        v = v.mid(1, v.size() - 2);
    return v;
}

}  // namespace

std::string ClsArchivoIni::UbicaArchivo(std::string_view archivo) const {
    const std::string name = vbrt::trim(archivo);
    if (name.empty()) return {};
    // A name with neither '/' nor '\\' goes to the folder search; any slash makes it a path.
    if (name.find_first_of("/\\") == std::string::npos) {
        for (const std::string& path : {vbrt::dataFile(name), vbrt::appFile(name)})
            if (vbrt::fileExists(path)) return path;
        return {};
    }
    const std::string path = vbrt::resolvePath(name);
    return vbrt::fileExists(path) ? path : std::string();
}

std::string ClsArchivoIni::LeeValor(std::string_view archivo, std::string_view seccion,
                                    std::string_view clave, std::string_view porDefecto,
                                    std::string& valor) const {
    // valor takes the default first, so every early return (no file, unreadable file, no key)
    // hands back the default.
    valor = std::string(porDefecto);
    const std::string path = UbicaArchivo(archivo);
    if (path.empty()) return valor;
    QFile f(QString::fromStdString(path));
    if (!f.open(QIODevice::ReadOnly)) return valor;
    const QString text = decode(f.readAll());
    const QString wantedSection = q(seccion).trimmed();
    const QString wantedKey = q(clave).trimmed();
    bool inSection = false;
    // Trimming each line also removes the '\r' that CRLF files leave before the '\n'.
    for (QStringView raw : QStringView(text).split(u'\n')) {
        QString line = raw.toString().trimmed();
        if (line.isEmpty() || line.startsWith(u';') || line.startsWith(u'#')) continue;
        if (line.startsWith(u'[')) {
            const auto close = line.indexOf(u']');
            // A line that opens with '[' but has no ']' is skipped; it neither opens nor closes a
            // section.
            if (close < 0) continue;
            // The first section of that name holds the value, as later copies are ignored.
            if (inSection) break;
            inSection = line.mid(1, close - 1).trimmed().compare(wantedSection, Qt::CaseInsensitive) == 0;
            continue;
        }
        if (!inSection) continue;
        const auto eq = line.indexOf(u'=');
        if (eq < 0) continue;
        // Only the text before the first '=' is the key, so a value may itself contain '='.
        if (line.left(eq).trimmed().compare(wantedKey, Qt::CaseInsensitive) != 0) continue;
        valor = unquote(line.mid(eq + 1)).toStdString();
        return valor;
    }
    return valor;
}

std::string ClsArchivoIni::LeeValor(std::string_view archivo, std::string_view seccion,
                                    std::string_view clave, std::string_view porDefecto) const {
    std::string v;
    return LeeValor(archivo, seccion, clave, porDefecto, v);
}

}  // namespace Zentrax2
