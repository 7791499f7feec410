#include "platform/components/archivo_ini.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringConverter>
#include <QStringDecoder>

#include "platform/runtime/process.h"
#include "platform/runtime/text.h"

namespace Zentrax2 {
namespace {

QString q(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

// The file called `name` in `folder`, its name compared without regard to case.
QString findInFolder(const QString& folder, const QString& name) {
    if (folder.isEmpty()) return {};
    QDir dir(folder);
    if (!dir.exists()) return {};
    if (dir.exists(name) && QFileInfo(dir.filePath(name)).isFile()) return dir.filePath(name);
    const auto entries = dir.entryList(QDir::Files | QDir::Hidden);
    for (const QString& e : entries)
        if (e.compare(name, Qt::CaseInsensitive) == 0) return dir.filePath(e);
    return {};
}

QString decode(const QByteArray& bytes) {
    QByteArray b = bytes;
    if (b.startsWith("\xEF\xBB\xBF")) b.remove(0, 3);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8(b);
    if (!utf8.hasError()) return text;
    return q(vbrt::fromAnsi(std::string_view(b.constData(), static_cast<std::size_t>(b.size()))));
}

QString unquote(QString v) {
    v = v.trimmed();
    if (v.size() >= 2 && (v.front() == v.back()) && (v.front() == u'"' || v.front() == u'\''))
        v = v.mid(1, v.size() - 2);
    return v;
}

}  // namespace

std::string ClsArchivoIni::UbicaArchivo(std::string_view archivo) const {
    QString name = q(archivo).trimmed();
    name.replace(u'\\', u'/');
    if (name.isEmpty()) return {};
    if (!name.contains(u'/')) {
        for (const QString& folder :
             {q(vbrt::dataDir()), QCoreApplication::applicationDirPath()}) {
            QString found = findInFolder(folder, name);
            if (!found.isEmpty()) return found.toStdString();
        }
        return {};
    }
    QFileInfo fi(name);
    QString found = findInFolder(fi.path(), fi.fileName());
    return found.toStdString();
}

std::string ClsArchivoIni::LeeValor(std::string_view archivo, std::string_view seccion,
                                    std::string_view clave, std::string_view porDefecto,
                                    std::string& valor) const {
    valor = std::string(porDefecto);
    const std::string path = UbicaArchivo(archivo);
    if (path.empty()) return valor;
    QFile f(QString::fromStdString(path));
    if (!f.open(QIODevice::ReadOnly)) return valor;
    const QString text = decode(f.readAll());
    const QString wantedSection = q(seccion).trimmed();
    const QString wantedKey = q(clave).trimmed();
    bool inSection = false;
    for (QStringView raw : QStringView(text).split(u'\n')) {
        QString line = raw.toString().trimmed();
        if (line.isEmpty() || line.startsWith(u';') || line.startsWith(u'#')) continue;
        if (line.startsWith(u'[')) {
            const auto close = line.indexOf(u']');
            if (close < 0) continue;
            // The first section of that name holds the value, as later copies are ignored.
            if (inSection) break;
            inSection = line.mid(1, close - 1).trimmed().compare(wantedSection, Qt::CaseInsensitive) == 0;
            continue;
        }
        if (!inSection) continue;
        const auto eq = line.indexOf(u'=');
        if (eq < 0) continue;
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
