/*
 * Exercises the text layer below the record files: conversion to and from code page 932,
 * whole-file writing and reading, the wording of file errors, and splitting text into fields. The
 * conversion tests work in memory, while the file tests each create their own temporary folder, so
 * nothing carries over between them. Writers report through a success flag, an optional FileError
 * and, for text, a list of the characters they had to replace.
 */
#include <QtTest>
#include <cerrno>
#include <QTemporaryDir>
#include <sys/stat.h>
#include <unistd.h>
#include "record/cp932.h"
#include "record/textfile.h"
#include "record/fieldreader.h"

class TstTextIo : public QObject {
    Q_OBJECT
private slots:
    void cp932RoundTrip()
    {
        // Characters of the unit names and the sheets that plain SHIFT_JIS lacks.
        const QString t = QStringLiteral("㍑ﾄﾝ～－≧○●＂調査");
        QString lost;
        const QByteArray b = EncodeCp932(t, &lost);
        QVERIFY(lost.isEmpty());
        // The first character must take the two-byte code 87 67, so a different encoding that
        // merely round-trips would not pass.
        QCOMPARE(b.mid(0, 2), QByteArray("\x87\x67"));
        QCOMPARE(DecodeCp932(b), t);
    }

    void unencodableIsReported()
    {
        QString lost;
        const QByteArray b = EncodeCp932(QStringLiteral("aé€b😀"), &lost);
        // One character gives one question mark, even the emoji, which is two UTF-16 units long.
        QCOMPARE(b, QByteArray("a??b?"));
        QCOMPARE(lost, QStringLiteral("é€😀"));
        // Folded onto another character: written, but it would read back
        // different, so the user hears of it too.
        const QByteArray f = EncodeCp932(QStringLiteral("¥100‾é"), &lost);
        QCOMPARE(f, QByteArray("\\100~?"));
        // Characters that became "?" are listed first and folded ones after them, so é precedes ¥
        // although it comes last in the text. The list from the earlier call is replaced, not
        // extended.
        QCOMPARE(lost, QStringLiteral("é¥‾"));
        QVERIFY(!CanEncodeCp932(QStringLiteral("¥")));

        // A long text is encoded piece by piece: every width of character
        // on every side of a piece's end comes out as it would alone.
        QString text;
        QByteArray expected;
        const QString pieces[] = {"a", "調", "é", "😀", "ｱ", "€"};
        const QByteArray bytes[] = {"a", "\x92\xb2", "?", "?", "\xb1", "?"};
        for (int i = 0; i < 3000; ++i) {
            // Since 7i leaves the same remainder as i when divided by 6, k is (i + i / 7) % 6: it
            // steps by one and skips one at each multiple of 7, going from 0 at i = 6 to 2 at i =
            // 7. This drift places different characters at the same offset as the text grows.
            const int k = (i * 7 + i / 7) % 6;
            text += pieces[k];
            expected += bytes[k];
        }
        QCOMPARE(EncodeCp932(text, &lost), expected);
        // Each lost character is named once, in order of first appearance, however often it
        // occurs.
        QCOMPARE(lost, QStringLiteral("é😀€"));
    }

    void textLinesNameWhatTheyReplace()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("a.TXT");
        QString lost;
        // The losses of all lines are gathered into one list without repeats, so the é of the
        // second line adds nothing. The simplified 调 is lost, while the Japanese 調 is not.
        QVERIFY(WriteTextLines(path, {"é𠮷", "调é", "調"}, nullptr, &lost));
        QCOMPARE(lost, QStringLiteral("é𠮷调"));
        // A write without losses must empty the list left by the previous call.
        QVERIFY(WriteTextLines(path, {"調査", "㍑"}, nullptr, &lost));
        QVERIFY(lost.isEmpty());
    }

    void badBytesNeverHang_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("lone lead byte at end") << QByteArray("ab\x81");
        QTest::newRow("invalid trail") << QByteArray("\x81\x20x");
        QTest::newRow("undefined lead") << QByteArray("\xa0\xfd\xfe\xffz");
        // The length is passed explicitly because the constructor would otherwise stop at the zero
        // byte.
        QTest::newRow("nul") << QByteArray("a\0b", 3);
    }
    void badBytesNeverHang()
    {
        QFETCH(QByteArray, bytes);
        const QString s = DecodeCp932(bytes);
        QVERIFY(!s.isEmpty());
        // Each byte may yield at most one UTF-16 unit. Together with the check for a non-empty
        // result this shows that the decoder moves past bad bytes without dropping everything or
        // running on.
        QVERIFY(s.size() <= bytes.size());
    }

    void linesAreCrLf()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("a.txt");
        QVERIFY(WriteTextLines(path, {QStringLiteral("一"), QString(), QStringLiteral("3")}));
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // The last line ends with CR LF too, and the empty line is just CR LF. Reading back must
        // give three lines, without a fourth, empty one after the final line end.
        QCOMPARE(f.readAll(), QByteArray("\x88\xea\r\n\r\n3\r\n"));
        QStringList lines;
        QVERIFY(ReadTextLines(path, &lines));
        QCOMPARE(lines, QStringList({QStringLiteral("一"), QString(), QStringLiteral("3")}));
    }

    void failedWriteKeepsOldFile()
    {
        if (geteuid() == 0)
            QSKIP("root ignores folder permissions; the full-disk test covers this path");
        QTemporaryDir dir;
        const QString path = dir.filePath("keep.txt");
        QVERIFY(WriteTextLines(path, {QStringLiteral("old")}));
        // Without write permission no file can be created or replaced in the folder, but the old
        // file can still be opened for reading.
        QVERIFY(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner));
        FileError err;
        QVERIFY(!WriteTextLines(path, {QStringLiteral("new")}, &err));
        // Restored before the comparisons, since a failing one returns at once and QTemporaryDir
        // could then not delete its contents.
        QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QCOMPARE(err.Path, path);
        QVERIFY(err.isSet());
        QStringList lines;
        QVERIFY(ReadTextLines(path, &lines));
        QCOMPARE(lines, QStringList{QStringLiteral("old")});
    }

    // A file staged on a worker and put in place later replaces its file as
    // WriteFileAtomic does: whole, keeping the old permissions, and nothing
    // staged stays when it is put in place, refused or discarded.
    void stagedFilesReplaceLikeAtomicWrites()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("TS000001.XML");
        QVERIFY(WriteFileAtomic(path, "old"));
        QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
        QString staged;
        QVERIFY(StageFile(path, "new", &staged));
        QVERIFY(QFileInfo(staged).isHidden());
        // Staging in the target's own folder keeps both on one file system, where a rename can
        // replace the old file in a single step.
        QCOMPARE(QFileInfo(staged).absolutePath(), dir.path());
        QByteArray bytes;
        QVERIFY(ReadFileBytes(path, &bytes));
        QCOMPARE(bytes, QByteArray("old"));  // not yet in place
        QVERIFY(PutStagedFile(staged, path));
        QVERIFY(ReadFileBytes(path, &bytes));
        QCOMPARE(bytes, QByteArray("new"));
        // Keeps the owner, group and other bits and drops the ones Qt reports for the current
        // user, which depend on who runs the test.
        const QFile::Permissions ownerGroupOther(0x7077);
        QCOMPARE(QFileInfo(path).permissions() & ownerGroupOther, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
        // Hidden files are listed as well, because a leftover staged file would not show up
        // otherwise.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"TS000001.XML"});

        QVERIFY(StageFile(path, "discarded", &staged));
        DiscardStagedFile(staged);
        QVERIFY(ReadFileBytes(path, &bytes));
        QCOMPARE(bytes, QByteArray("new"));

        // A folder where the file goes, and a folder that is not there.
        FileError err;
        QVERIFY(QDir().mkpath(dir.filePath("TS000002.XML")));
        // A folder standing in the file's place is refused when staging, before there is anything
        // to put in place.
        QVERIFY(!StageFile(dir.filePath("TS000002.XML"), "x", &staged, &err));
        QCOMPARE(err.Path, dir.filePath("TS000002.XML"));
        QVERIFY(err.isSet());
        // Cleared so that the next checks cannot pass on the error left by the refusal above.
        err = FileError();
        QVERIFY(!StageFile(dir.filePath("missing/TS000003.XML"), "x", &staged, &err));
        QCOMPARE(err.Path, dir.filePath("missing/TS000003.XML"));
        QVERIFY(err.isSet());
        // The folder TS000002.XML is not listed as a file. The single entry shows that neither the
        // discarded file nor the two refused ones left anything behind.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"TS000001.XML"});
    }

    void missingFolderIsReported()
    {
        FileError err;
        QVERIFY(!WriteFileAtomic(QStringLiteral("/nonexistent-folder/x.txt"), "x", &err));
        QVERIFY(err.isSet());
        QCOMPARE(err.Path, QStringLiteral("/nonexistent-folder/x.txt"));
    }

    // The user reads the cause in Japanese; the system's words stay a detail.
    void failuresAreDescribedInJapanese()
    {
        QTemporaryDir dir;
        FileError err;
        QStringList lines;
        QVERIFY(!ReadTextLines(dir.filePath(QStringLiteral("ない.CSE")), &lines, &err));
        QCOMPARE(err.Description, QStringLiteral("ファイルがありません"));
        QVERIFY(!err.Detail.isEmpty());
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("試験01.CSE")));
        QVERIFY(!WriteTextLines(dir.filePath(QStringLiteral("試験01.CSE")), {QStringLiteral("x")}, &err));
        QCOMPARE(err.Description, QStringLiteral("同じ名前のフォルダがあります"));
        // The system's text in whatever wording the C library gives it.
        const QString file = dir.filePath(QStringLiteral("a.txt"));
        // The system's text is recognised within a longer message, and the last argument chooses
        // between the wording for writing and for reading. The file is never created, yet the
        // cause found in the text decides the description. A text that is not recognised gives the
        // general message.
        QCOMPARE(DescribeFileFailure(file, QStringLiteral("Cannot write: ") + qt_error_string(ENOSPC), true),
                 QStringLiteral("ディスクの空き容量が足りません"));
        QCOMPARE(DescribeFileFailure(file, qt_error_string(EACCES), false), QStringLiteral("読み込む権限がありません"));
        QCOMPARE(DescribeFileFailure(file, QStringLiteral("?"), true), QStringLiteral("ファイルを書き込めません"));
    }

    void fields()
    {
        // Commas and line ends both separate fields, so the reader pays no attention to rows;
        // inside quotes they belong to the text. The third line starts with a comma and therefore
        // holds an empty field followed by an empty quoted one.
        FieldReader r(QStringLiteral("\"CST002\",\"a,b\r\nc\"\r\n1E-05,.066,-1.5\r\n,\"\"\r\n"));
        QString s;
        float f = 0;
        QVERIFY(r.readText(&s));
        QCOMPARE(s, QStringLiteral("CST002"));
        QVERIFY(r.readText(&s));
        QCOMPARE(s, QStringLiteral("a,b\r\nc"));
        QVERIFY(r.readSingle(&f));
        QCOMPARE(f, 1e-5f);
        QVERIFY(r.readSingle(&f));
        QCOMPARE(f, 0.066f);
        QVERIFY(r.readSingle(&f));
        QCOMPARE(f, -1.5f);
        QVERIFY(r.readSingle(&f));  // an empty field reads as 0
        QCOMPARE(f, 0.0f);
        QVERIFY(r.readText(&s));
        QCOMPARE(s, QString());
        // The final CR LF does not begin another field, so the end is reached here and a further
        // read must fail.
        QVERIFY(r.atEnd());
        QVERIFY(!r.readText(&s));
    }

    void textWhereNumberExpected()
    {
        FieldReader r(QStringLiteral("abc,\"unterminated"));
        float f = 0;
        // A failed read still uses up its field: the next call gets the second field, not "abc"
        // again. A quote that is never closed runs to the end of the text and is accepted.
        QVERIFY(!r.readSingle(&f));
        QString s;
        QVERIFY(r.readText(&s));
        QCOMPARE(s, QStringLiteral("unterminated"));
        QVERIFY(r.atEnd());
    }
};

QTEST_GUILESS_MAIN(TstTextIo)
#include "tst_textio.moc"
