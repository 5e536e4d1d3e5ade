// Where the program keeps its files: beside a copy of its own that can be
// written, else in the user's configuration folder seeded from the shipped
// copies; and the folder the file dialogs start in.
#include <QtTest>
#include <QTemporaryDir>

#include <sched.h>
#include <sys/mount.h>

#include "record/places.h"

namespace {
void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}
QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
}  // namespace

class TstPlaces : public QObject {
    Q_OBJECT
    QTemporaryDir m_config;

private slots:
    void initTestCase()
    {
        // The remembered folder goes to a configuration folder of this test.
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_config.path()));
        QCoreApplication::setApplicationName(QStringLiteral("melkova"));
    }

    void choosePlaces_data()
    {
        QTest::addColumn<QString>("exe");  // below the scratch folder
        QTest::addColumn<bool>("writable");
        QTest::addColumn<bool>("portable");
        QTest::addColumn<QString>("data");
        QTest::newRow("own copy, writable") << "copy" << true << true << "copy/";
        QTest::newRow("own copy, read-only") << "copy" << false << false << "copy/";
        // A bin folder that root could write is still an installed program.
        QTest::newRow("installed, root") << "usr/bin" << true << false << "usr/share/melkova/";
        QTest::newRow("installed, user") << "usr/bin" << false << false << "usr/share/melkova/";
        QTest::newRow("a bin folder of its own") << "tools/bin" << true << true << "tools/bin/";
    }
    void choosePlaces()
    {
        QFETCH(QString, exe);
        QFETCH(bool, writable);
        QTemporaryDir root;
        QVERIFY(QDir(root.path()).mkpath(QStringLiteral("copy")));
        QVERIFY(QDir(root.path()).mkpath(QStringLiteral("usr/bin")));
        QVERIFY(QDir(root.path()).mkpath(QStringLiteral("usr/share/melkova")));
        QVERIFY(QDir(root.path()).mkpath(QStringLiteral("tools/bin")));
        const QString config = root.filePath(QStringLiteral("config/melkova"));
        const ProgramPlaces p = ChoosePlaces(root.filePath(exe), writable, config);
        QTEST(p.Portable, "portable");
        QFETCH(QString, data);
        QCOMPARE(p.DataFolder, root.path() + QLatin1Char('/') + data);
        QCOMPARE(p.ProgramFolder, p.Portable ? root.filePath(exe) + QLatin1Char('/') : config + QLatin1Char('/'));
    }

    // The probe asks the file system itself: a read-only mount stops even root.
    void readOnlyFolderIsNotWritable()
    {
        QTemporaryDir tmp;
        QVERIFY(FolderIsWritable(tmp.path()));
        QVERIFY(!FolderIsWritable(tmp.filePath(QStringLiteral("gone"))));
        if (unshare(CLONE_NEWNS) != 0 || mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
            QSKIP("needs a private read-only mount, which this sandbox refuses");
        const QByteArray dir = QFile::encodeName(tmp.path());
        QVERIFY(mount("tmpfs", dir.constData(), "tmpfs", MS_RDONLY, "size=16k") == 0);
        const bool writable = FolderIsWritable(tmp.path());
        umount2(dir.constData(), MNT_DETACH);
        QVERIFY(!writable);
        QCOMPARE(QDir(tmp.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
    }

    // The first start takes the shipped copies; later starts keep the user's.
    void seedingTakesOnlyWhatIsMissing()
    {
        QTemporaryDir tmp;
        const QString shipped = tmp.filePath(QStringLiteral("share/"));
        const QString user = tmp.filePath(QStringLiteral("config/melkova/"));
        writeFile(shipped + "STVITEM.TXT", "\"粘土\"\r\n");
        writeFile(shipped + "CSTSET.INI", "shipped\r\n");
        writeFile(shipped + "melkreadme.txt", "usage\r\n");
        QFile::setPermissions(shipped + "STVITEM.TXT", QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
        writeFile(user + "CSTSET.INI", "the user's\r\n");

        SeedProgramFolder(shipped, user);
        QCOMPARE(readFile(user + "STVITEM.TXT"), QByteArray("\"粘土\"\r\n"));
        QVERIFY(QFileInfo(user + "STVITEM.TXT").permissions() & QFile::WriteOwner);
        QCOMPARE(readFile(user + "CSTSET.INI"), QByteArray("the user's\r\n"));
        // The usage text stays where the program ships it.
        QVERIFY(!QFileInfo::exists(user + "melkreadme.txt"));
        QVERIFY(!QFileInfo::exists(user + "PERMITEM.TXT"));
    }

    void dialogsStartInTheLastFolder()
    {
        QFile::remove(ConfigFolder() + QStringLiteral("melkova.ini"));
        QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        if (!QFileInfo(documents).isDir())
            documents = QDir::homePath();
        QCOMPARE(StartFolder(), documents);

        QTemporaryDir tests;
        const QString sub = tests.filePath(QStringLiteral("現場A"));
        QVERIFY(QDir().mkpath(sub));
        RememberFolderOf(sub + QStringLiteral("/試験01.CSE"));
        QCOMPARE(StartFolder(), sub);
        // Kept outside the settings file users share with the old program.
        QVERIFY(QFileInfo::exists(ConfigFolder() + QStringLiteral("melkova.ini")));
        // A folder that is gone since is not offered.
        QVERIFY(QDir(sub).removeRecursively());
        QCOMPARE(StartFolder(), documents);
    }
};

QTEST_GUILESS_MAIN(TstPlaces)
#include "tst_places.moc"
