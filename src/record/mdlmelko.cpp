/*
 * Keeps one shared state object for the whole program, builds file paths from its folder and looks
 * up the organisation name.
 */
#include "mdlmelko.h"
#include "textfile.h"

#include <QFileInfo>

#ifndef MELKO_ORGANISATION
#define MELKO_ORGANISATION "地盤調査株式会社"
#endif

MelkoState &MdlMelko()
{
    static MelkoState state;
    return state;
}

QString ProgramFile(const QString &name)
{
    return MdlMelko().ProgramFolder + name;
}

QString DefaultOrganisationName()
{
    return QString::fromUtf8(MELKO_ORGANISATION);
}

QString LoadOrganisationName(const QString &programFolder)
{
    QStringList lines;
    const QString path = programFolder + QStringLiteral("ORGNAME.TXT");
    // A blank first line gives the default name too, even when later lines of the file hold text.
    if (QFileInfo::exists(path) && ReadTextLines(path, &lines) && !lines.isEmpty()
        && !lines.first().trimmed().isEmpty())
        return lines.first().trimmed();
    return DefaultOrganisationName();
}
