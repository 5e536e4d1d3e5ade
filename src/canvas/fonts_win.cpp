#include "fonts_platform.h"

#include <QCoreApplication>
#include <QDir>
#include <QFontDatabase>
#include <QGuiApplication>

namespace {
bool haveFontDatabase()
{
    // A program without a graphical application object draws nothing.
    return qobject_cast<QGuiApplication *>(QCoreApplication::instance()) != nullptr;
}

bool hasMsFonts()
{
    return QFontDatabase::hasFamily(QStringLiteral("ＭＳ 明朝")) || QFontDatabase::hasFamily(QStringLiteral("MS Mincho"));
}
}  // namespace

void LoadShippedFonts()
{
    if (!haveFontDatabase() || hasMsFonts())
        return;
    // The IPA fonts in the "fonts" folder beside melkova.exe.
    const QDir fonts(QCoreApplication::applicationDirPath() + QStringLiteral("/fonts"));
    for (const QString &file : fonts.entryList({QStringLiteral("*.ttf")}, QDir::Files))
        QFontDatabase::addApplicationFont(fonts.filePath(file));
}

bool SystemHasFont(const QString &msName)
{
    return haveFontDatabase() && QFontDatabase::hasFamily(msName);
}
