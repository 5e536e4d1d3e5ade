/*
 * Decides which folders hold the program's settings, lists and shipped data, and fills a user's
 * folder with default copies. ChoosePlaces rests on InstalledDataFolder and on a writability
 * answer passed in by the caller, so it probes no folder for writing itself. StartFolder and
 * RememberFolderOf share one key of an INI file under ConfigFolder, the first reading what the
 * second stored.
 */
#include "places.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryFile>

namespace {
// File names are appended directly to the result. An empty folder stays empty, since a lone slash
// would mean the root.
QString withSlash(QString folder)
{
    if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

// The last folder is the program's own convenience, kept apart from the
// files users share with the old program.
QString placesFile()
{
    return ConfigFolder() + QStringLiteral("melkova.ini");
}
const QString LastFolderKey = QStringLiteral("LastFolder");
}  // namespace

const QStringList &ProgramFolderFiles()
{
    static const QStringList names = {QStringLiteral("CSTSET.INI"),  QStringLiteral("PERMITEM.TXT"),
                                      QStringLiteral("CNTLIST.DAT"), QStringLiteral("STVITEM.TXT"),
                                      QStringLiteral("CSTEXCH.INI"), QStringLiteral("ORGNAME.TXT")};
    return names;
}

QString InstalledDataFolder(const QString &exeFolder)
{
    const QDir exe(exeFolder);
    if (exe.dirName() != QLatin1String("bin"))
        return QString();
    // For /usr/bin the path /usr/bin/../share/melkova is folded to /usr/share/melkova.
    const QString data = QDir::cleanPath(exe.absoluteFilePath(QStringLiteral("../share/melkova")));
    return QFileInfo(data).isDir() ? withSlash(data) : QString();
}

ProgramPlaces ChoosePlaces(const QString &exeFolder, bool exeFolderWritable, const QString &configFolder)
{
    ProgramPlaces p;
    const QString installed = InstalledDataFolder(exeFolder);
    p.DataFolder = installed.isEmpty() ? withSlash(exeFolder) : installed;
    // A copy that is not installed but sits in an unwritable folder is the mixed case: its data is
    // still read beside the executable, while settings go to configFolder.
    p.Portable = installed.isEmpty() && exeFolderWritable;
    p.ProgramFolder = p.Portable ? withSlash(exeFolder) : withSlash(configFolder);
    return p;
}

bool FolderIsWritable(const QString &folder)
{
    // Really creates a file under a unique name, so no existing file is touched; QTemporaryFile
    // removes it when probe goes out of scope.
    QTemporaryFile probe(withSlash(folder) + QStringLiteral(".melkova-XXXXXX"));
    return probe.open();
}

QString ConfigFolder()
{
    return withSlash(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation));
}

void SeedProgramFolder(const QString &from, const QString &to)
{
    if (!QDir().mkpath(to))
        return;  // the reads find nothing and the exit reports the folder
    // A target that exists is left alone, so the user's changes survive later starts. With equal
    // folders each source is its own target and nothing is copied.
    for (const QString &name : ProgramFolderFiles()) {
        const QString source = withSlash(from) + name;
        const QString target = withSlash(to) + name;
        // The shipped copy may be read-only; the user's copy is written at exit.
        if (QFileInfo::exists(source) && !QFileInfo::exists(target) && QFile::copy(source, target))
            QFile::setPermissions(target, QFile::permissions(target) | QFile::WriteOwner | QFile::ReadOwner);
    }
}

QString StartFolder()
{
    const QSettings places(placesFile(), QSettings::IniFormat);
    const QString last = places.value(LastFolderKey).toString();
    // A remembered folder that has since been deleted or unmounted falls through to the documents
    // folder.
    if (!last.isEmpty() && QFileInfo(last).isDir())
        return last;
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!documents.isEmpty() && QFileInfo(documents).isDir())
        return documents;
    return QDir::homePath();
}

void RememberFolderOf(const QString &filePath)
{
    if (filePath.isEmpty())
        return;
    // Made absolute, so the stored folder does not depend on the working directory of the next
    // start.
    const QString folder = QFileInfo(filePath).absolutePath();
    QSettings places(placesFile(), QSettings::IniFormat);
    if (places.value(LastFolderKey).toString() != folder)
        places.setValue(LastFolderKey, folder);
}
