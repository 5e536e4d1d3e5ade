// Windows: files are replaced through the system's own replace, and a
// failure is described from the system's error codes, in Japanese.
#include <QtTest>
#include <QTemporaryDir>
#include <windows.h>
#include "record/textfile.h"

namespace {
// An unreadable file gives a text that no test writes, so it cannot pass for an empty one. The
// file is closed on return, which matters because an open handle could get in the way of the next
// replace.
QByteArray contents(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(unreadable)");
}

// The result is a temporary; its c_str() stays valid only to the end of the full expression, which
// is long enough when it is passed straight into a system call.
std::wstring native(const QString &path)
{
    return QDir::toNativeSeparators(path).toStdWString();
}
}  // namespace

class TstFileFailuresWin : public QObject {
    Q_OBJECT
private slots:
    void systemTextsNameTheirCause_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<bool>("writing");
        QTest::addColumn<QString>("cause");
        QTest::newRow("disk full") << int(ERROR_DISK_FULL) << true << QStringLiteral("ディスクの空き容量が足りません");
        // The same code stands in two rows: whether the missing right is for reading or for
        // writing comes from the flag and not from the system's text.
        QTest::newRow("access denied, reading") << int(ERROR_ACCESS_DENIED) << false << QStringLiteral("読み込む権限がありません");
        QTest::newRow("access denied, writing") << int(ERROR_ACCESS_DENIED) << true << QStringLiteral("書き込む権限がありません");
        QTest::newRow("in use") << int(ERROR_SHARING_VIOLATION) << true << QStringLiteral("ファイルが使用中です");
        QTest::newRow("write-protected disk") << int(ERROR_WRITE_PROTECT) << true << QStringLiteral("読み取り専用のため書き込めません");
        QTest::newRow("no folder") << int(ERROR_PATH_NOT_FOUND) << true << QStringLiteral("保存先のフォルダがありません");
    }
    void systemTextsNameTheirCause()
    {
        QFETCH(int, code);
        QFETCH(bool, writing);
        QFETCH(QString, cause);
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("a.txt"));
        // qt_error_string gives the text in the language of the system, so the cause has to be
        // found whatever that language is. The folder does exist here, so even the missing-folder
        // case can only come from the text.
        QCOMPARE(DescribeFileFailure(file, QStringLiteral("Cannot open: ") + qt_error_string(code), writing), cause);
    }

    void aSecondSaveReplacesTheFirst()
    {
        // A rename over an existing file fails on Windows; the program's
        // replace must not.
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("試験01.CSE"));
        // The first pass creates the file and the second replaces it, both through the same call.
        for (const QByteArray &bytes : {QByteArray("first\r\n"), QByteArray("second\r\n")}) {
            FileError err;
            QVERIFY2(WriteFileAtomic(path, bytes, &err), qPrintable(err.Description));
            QCOMPARE(contents(path), bytes);
        }
        // Saving in two steps: StageFile writes the bytes to a separate file and hands back its
        // path, and PutStagedFile moves that file over the target, so nothing is left at the
        // staged path.
        QString staged;
        QVERIFY(StageFile(path, "third\r\n", &staged));
        QVERIFY(PutStagedFile(staged, path));
        QCOMPARE(contents(path), QByteArray("third\r\n"));
        QVERIFY(!QFileInfo::exists(staged));
    }

    void aFileInUseIsKeptAndNamed()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("開いている.CSE"));
        QVERIFY(WriteFileAtomic(path, "old\r\n"));
        // Another program holds it open and lets nobody delete or replace it.
        HANDLE held = CreateFileW(native(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
        QVERIFY(held != INVALID_HANDLE_VALUE);
        FileError err;
        // The result is kept and checked only after CloseHandle. A failing QVERIFY returns at
        // once, which would leave the handle open and keep the temporary folder from being
        // removed.
        const bool written = WriteFileAtomic(path, "new\r\n", &err);
        CloseHandle(held);
        QVERIFY(!written);
        QCOMPARE(err.Description, QStringLiteral("ファイルが使用中です"));
        // A failed save must leave the old contents whole, neither emptied nor partly written.
        QCOMPARE(contents(path), QByteArray("old\r\n"));
    }

    void aReadOnlyFileIsKeptAndNamed()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("読み取り専用.CSE"));
        QVERIFY(WriteFileAtomic(path, "old\r\n"));
        QVERIFY(SetFileAttributesW(native(path).c_str(), FILE_ATTRIBUTE_READONLY));
        FileError err;
        const bool written = WriteFileAtomic(path, "new\r\n", &err);
        // The attribute is taken off before the checks for the same reason: a read-only file could
        // not be deleted with its folder if a check returned early.
        SetFileAttributesW(native(path).c_str(), FILE_ATTRIBUTE_NORMAL);
        QVERIFY(!written);
        // Either wording is accepted, as both name the cause; the description itself is printed if
        // neither fits.
        QVERIFY2(err.Description == QStringLiteral("ファイルが書き込み禁止です")
                     || err.Description == QStringLiteral("書き込む権限がありません"),
                 qPrintable(err.Description));
        QCOMPARE(contents(path), QByteArray("old\r\n"));
    }
};

QTEST_GUILESS_MAIN(TstFileFailuresWin)
#include "tst_filefailures_win.moc"
