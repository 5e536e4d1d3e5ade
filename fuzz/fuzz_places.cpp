// Where the program keeps its files: the folder of the executable (any
// path, as the system gives it), the user's configuration folder, and the
// folder file dialogs start in, read from the program's own "melkova.ini"
// (the input). The places always end in "/", a portable copy keeps both in
// its own folder, and the start folder is one that exists.
#include "support.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include "record/places.h"

namespace {
QString configHome;
}

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    const QString marker = FuzzWriteInput(QStringLiteral("marker"), nullptr, 0);
    configHome = QFileInfo(marker).path() + QStringLiteral("/config");
    QDir().mkpath(configHome);
    setenv("XDG_CONFIG_HOME", QFile::encodeName(configHome).constData(), 1);
    setenv("HOME", QFile::encodeName(QFileInfo(marker).path()).constData(), 1);
    FuzzInitGui();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    const QByteArray bytes(reinterpret_cast<const char *>(data + 1), int(size - 1));
    const qsizetype cut = bytes.indexOf('\n');
    const QString exe = QString::fromUtf8(cut < 0 ? bytes : bytes.left(cut));
    const QByteArray ini = cut < 0 ? QByteArray() : bytes.mid(cut + 1);

    const ProgramPlaces p = ChoosePlaces(exe, data[0] & 1, configHome + QStringLiteral("/melkova"));
    FUZZ_CHECK(p.ProgramFolder.isEmpty() || p.ProgramFolder.endsWith(QLatin1Char('/')));
    FUZZ_CHECK(p.DataFolder.isEmpty() || p.DataFolder.endsWith(QLatin1Char('/')));
    if (p.Portable)
        FUZZ_CHECK(p.ProgramFolder == p.DataFolder);
    const QString installed = InstalledDataFolder(exe);
    FUZZ_CHECK(installed.isEmpty() || QFileInfo(installed).isDir());

    // The start folder from the file the program keeps it in.
    const QString folder = ConfigFolder();
    FUZZ_CHECK(folder.endsWith(QLatin1Char('/')));
    QDir().mkpath(folder);
    QFile f(folder + QStringLiteral("melkova.ini"));
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        f.write(ini);
        f.close();
    }
    const QString start = StartFolder();
    FUZZ_CHECK(QFileInfo(start).isDir());
    if (data[0] & 2) {
        RememberFolderOf(exe);
        FUZZ_CHECK(QFileInfo(StartFolder()).isDir());
    }
    return 0;
}
