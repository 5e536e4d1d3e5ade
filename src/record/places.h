#pragma once
// Where the program keeps its files. A copy in a folder of its own (as users
// of the old program have it) keeps its settings and lists beside the
// executable; an installed program, whose folder is not the user's, keeps
// them in the user's configuration folder and reads its usage text and
// samples from the installed data folder.
#include <QString>
#include <QStringList>

struct ProgramPlaces {
    QString ProgramFolder;  // the settings and list files, read and written; ends in "/"
    QString DataFolder;     // the usage text and the samples shipped with the program; ends in "/"
    bool Portable = false;  // true: both are the executable's folder
};

// The files the program keeps in its program folder and writes back.
const QStringList &ProgramFolderFiles();

// The installed data folder of an executable in <prefix>/bin, when there is
// one (<prefix>/share/melkova), else empty.
QString InstalledDataFolder(const QString &exeFolder);

// The executable's folder when it is a copy of its own that can be written;
// else `configFolder`. An installed program never writes beside itself, not
// even when run by a user who could (root).
ProgramPlaces ChoosePlaces(const QString &exeFolder, bool exeFolderWritable, const QString &configFolder);

// True when a file can be made in the folder (what counts, not the mode bits).
bool FolderIsWritable(const QString &folder);

// The user's configuration folder of the program, ending in "/".
QString ConfigFolder();

// Makes `to` and copies into it each program-folder file of `from` that it
// lacks: the first start of a user takes the shipped copies as its defaults.
void SeedProgramFolder(const QString &from, const QString &to);

// The folder the file dialogs start in: that of the last file opened or
// saved, while it is there, else the user's documents folder (or home).
QString StartFolder();
// Remembers the folder of a file just opened or saved, across starts.
void RememberFolderOf(const QString &filePath);
