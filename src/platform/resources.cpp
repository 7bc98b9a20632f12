#include "platform/resources.h"

#include "platform/trace.h"

#include <QCursor>
#include <QDir>
#include <QGuiApplication>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

namespace {

using Table = std::map<int, QString>;

const QString picturesLibrary = "KVRESRCE";

struct LanguageLibrary {
    QString name;
    Table texts = readResourceTable(name);
};

LanguageLibrary& language()
{
    static LanguageLibrary library{"engres"};
    return library;
}

QString readText(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

QString lookUp(const Table& table, int id)
{
    if (const auto entry = table.find(id); entry != table.end())
        return entry->second;
    trace(std::string(missingResourceTrace) + std::to_string(id));
    return {};
}

// A file name; for a pointer its hot spot follows.
QString pictureEntry(int id)
{
    static const Table pictures = readResourceTable(picturesLibrary);
    return lookUp(pictures, id);
}

} // namespace

Table readResourceTable(const QString& library)
{
    Table table;
    for (const QFileInfo& file : QDir(":/" + library).entryInfoList({"*.txt"})) {
        for (const QString& line : readText(file.filePath()).split('\n')) {
            bool numbered = false;
            const int id = line.section(':', 0, 0).toInt(&numbered);
            QString value = line.section(": ", 1).replace("\\n", "\n").replace("\\t", "\t");
            if (value.startsWith('"') && value.endsWith('"'))
                value = value.mid(1, value.size() - 2);
            if (numbered && !table.emplace(id, value).second)
                trace(QString("%1 has %2 twice").arg(library).arg(id).toStdString());
        }
    }
    return table;
}

void setLanguageLibrary(const QString& name)
{
    language() = {name};
}

QString text(int id)
{
    return lookUp(language().texts, id);
}

std::optional<QString> findText(int id)
{
    return language().texts.contains(id) ? std::optional(text(id)) : std::nullopt;
}

QImage bitmap(int id)
{
    const QString file = pictureEntry(id).section(' ', 0, 0);
    if (!file.endsWith(".svg"))
        return QImage(file);
    QSvgRenderer drawing(":/" + picturesLibrary + '/' + file);
    const qreal sharpness = qGuiApp->devicePixelRatio();
    QImage image(drawing.defaultSize() * sharpness, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        drawing.render(&painter);
    }
    image.setDevicePixelRatio(sharpness);
    return image;
}

QCursor pointer(int id)
{
    const QString entry = pictureEntry(id);
    return QCursor(QPixmap::fromImage(bitmap(id)), entry.section(' ', 1, 1).toInt(),
                   entry.section(' ', 2, 2).toInt());
}

QString languageFile(const QString& name)
{
    return readText(":/" + language().name + '/' + name);
}
