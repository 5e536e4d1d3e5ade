// The usage window, the about window, the version label and the registry
// layer behind "ｼｽﾃﾑ情報(&S)...".
#include "dialogs/frmabout.h"
#include "dialogs/frmhelp.h"
#include "widgets/prompt.h"
#include "dialogs/sysinfo.h"
#include "dialogs/versioninfo.h"

#include "record/cp932.h"
#include "record/textfile.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>
#include <QMap>

namespace {
// Compared character by character with the window's text, so the spelling and the line end here
// must equal the window's.
const QString Notice = QStringLiteral("MelkReadme.txtファイルがありません。\r\n"
                                      "Melkova.exeと同じフォルダにMelkRreadme.txtファイルをコピーしてください。");

// A failed QVERIFY returns from this helper only. The failure is recorded, but the calling test
// runs on.
void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}
// A registry of the test's own: values as raw bytes, as the registry would
// return them, under case-insensitive key and value names.
struct StoredValue {
    quint32 Type = 0;
    QByteArray Data;
};
// Keyed by root and lower-cased key name, then by lower-cased value name. Both the setter and the
// reader lower the names, which makes lookups ignore case.
QMap<QPair<int, QString>, QMap<QString, StoredValue>> g_registry;

// Setting the same value again replaces it, since the names lead to the same map entry.
void SetRegistryValueForTests(RegistryRoot root, const QString &keyName, const QString &valueName, quint32 type,
                              const QByteArray &data)
{
    g_registry[{int(root), keyName.toLower()}][valueName.toLower()] = {type, data};
}

// Empties the map and also installs the reader that GetKeyValue and StartSysInfo go through, so it
// has to run before either is tested. The reader looks into the map at each call and therefore
// sees values set later.
void ClearRegistryForTests()
{
    g_registry.clear();
    SetRegistryReaderForTests([](RegistryRoot root, const QString &key, const QString &value, quint32 *type,
                                 QByteArray *data) {
        const auto k = g_registry.constFind({int(root), key.toLower()});
        if (k == g_registry.constEnd())
            return false;
        const auto v = k->constFind(value.toLower());
        if (v == k->constEnd())
            return false;
        *type = v->Type;
        *data = v->Data;
        // The data is handed over whatever its length, so the 1024-byte limit tested below is
        // applied by GetKeyValue and not here.
        return true;
    });
}
}  // namespace

class TstUsage : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs this before each test function and each data row, so no scripted answer,
    // recorded message or registry value passes from one to the next.
    void init()
    {
        Prompt::clearResponders();
        Prompt::clearRecorded();
        ClearRegistryForTests();
    }

    void usageText_data()
    {
        QTest::addColumn<QString>("fileName");  // empty: no file at all
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("shown");
        const QString name = QStringLiteral("melkreadme.txt");
        QTest::newRow("final line end") << name << EncodeCp932(QStringLiteral("使用方法\r\n１ｍ3 ＝ 1000㍑\r\n"))
                                        << QStringLiteral("使用方法\r\n１ｍ3 ＝ 1000㍑\r\n");
        // The window ends each line with CR LF, so a last line without one gains it.
        QTest::newRow("no final line end") << name << EncodeCp932(QStringLiteral("一行目\r\n最後の行"))
                                           << QStringLiteral("一行目\r\n最後の行\r\n");
        QTest::newRow("empty lines kept") << name << QByteArray("a\r\n\r\nb\r\n") << QStringLiteral("a\r\n\r\nb\r\n");
        // An empty file gives empty text, not the notice and not a lone line end.
        QTest::newRow("empty file") << name << QByteArray() << QString();
        // On a case-sensitive file system this is a different file from the lower-case name, and
        // both must be found.
        QTest::newRow("spelt as the notice") << QStringLiteral("MelkReadme.txt") << QByteArray("x\r\n")
                                             << QStringLiteral("x\r\n");
        // With an empty name nothing is written to the folder, and the notice takes the place of
        // the text.
        QTest::newRow("missing") << QString() << QByteArray() << Notice;
    }
    void usageText()
    {
        QFETCH(QString, fileName);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, shown);
        QTemporaryDir dir;
        if (!fileName.isEmpty())
            writeBytes(dir.filePath(fileName), bytes);
        FrmHelp w(dir.path() + QLatin1Char('/'));
        QCOMPARE(w.windowTitle(), QStringLiteral("Melkovaの使用方法"));
        QCOMPARE(w.HelpText(), shown);
        // QPlainTextEdit returns its line breaks as a single LF, so the expected text is changed
        // to match before comparing.
        QString inBox = shown;
        inBox.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        QCOMPARE(w.findChild<QPlainTextEdit *>(QStringLiteral("TxbHelpStr"))->toPlainText(), inBox);
        QCOMPARE(w.findChild<QPushButton *>(QStringLiteral("Command1"))->text(), QStringLiteral("閉じる(&Q)"));
    }

    void shippedUsageFileIsCp932WithCrLf()
    {
        QFile f(QStringLiteral(MELKO_SOURCE_DIR "/resources/program/melkreadme.txt"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        QVERIFY(bytes.size() > 1000);
        // Equal counts mean that no LF stands without its CR.
        QCOMPARE(bytes.count("\r\n"), bytes.count('\n'));
        QVERIFY(bytes.endsWith("\r\n"));
        const QString text = DecodeCp932(bytes);
        QVERIFY(!text.contains(QChar(0xFFFD)));
        // Encoding the decoded text must give the same bytes, which shows that decoding lost or
        // merged nothing.
        QCOMPARE(EncodeCp932(text), bytes);
        QVERIFY(text.contains(QStringLiteral("データシート(&D)").remove(QStringLiteral("(&D)"))));
    }

    // Every command of the program is in the shipped usage text, by its
    // caption without the access-key mark.
    void everyCommandIsDescribed_data()
    {
        QTest::addColumn<QString>("command");
        // Captions are followed by the command line options. An ellipsis in a caption is searched
        // for too, so the usage text must carry it.
        for (const char *c : {"新規作成(&N)", "開く(&O)", "名前を付けて保存(&A)", "上書保存(&S)", "データ取込(&I)...",
                              "元に戻す(&U)", "データシートをPDFで保存(&D)...", "終了(&E)", "データシート(&D)",
                              "一覧表(&L)", "データ交換(XML)ファイル(&X)", "プリンタ(&P)", "オプション(&O)",
                              "使用方法(&R)", "バージョン情報(&V)", "挿入(&I)", "削除(&R)", "貼り付け(&P)",
                              "ＰＤＦ保存(&F)", "一覧表印刷(&P)", "テキストファイル出力(&T)", "地層区分(&F)",
                              "電子成果品作成(&M)...", "チェック(&K)", "エラーがあっても作成する(&I)", "中止(&C)",
                              "--xml", "--pdf", "--deliver", "--check", "--boring", "--keep-going", "--help"})
            QTest::newRow(c) << QString::fromUtf8(c);
    }
    void everyCommandIsDescribed()
    {
        QFETCH(QString, command);
        QByteArray bytes;
        QVERIFY(ReadFileBytes(QStringLiteral(MELKO_SOURCE_DIR "/resources/program/melkreadme.txt"), &bytes));
        const QString text = DecodeCp932(bytes);
        // Only the mark goes, not the letter: "開く(&O)" is looked up as "開く(O)".
        QVERIFY2(text.contains(QString(command).remove(QLatin1Char('&'))), qPrintable(command));
    }

    void versionLabel_data()
    {
        QTest::addColumn<int>("major");
        QTest::addColumn<int>("minor");
        QTest::addColumn<int>("revision");
        QTest::addColumn<QString>("label");
        // The revision is padded to four digits, so 15 becomes 0015, and a longer one such as
        // 12345 is kept whole.
        QTest::newRow("1.0.15") << 1 << 0 << 15 << QStringLiteral("ﾊﾞｰｼﾞｮﾝ 1.0.0015");
        // The row's name has four parts, but the label is made of major, minor and revision only:
        // 2, 10 and 2 give 2.10.0002.
        QTest::newRow("2.10.0.2") << 2 << 10 << 2 << QStringLiteral("ﾊﾞｰｼﾞｮﾝ 2.10.0002");
        QTest::newRow("revision 12345") << 3 << 1 << 12345 << QStringLiteral("ﾊﾞｰｼﾞｮﾝ 3.1.12345");
    }
    void versionLabel()
    {
        ProgramVersion v;
        QFETCH(int, major);
        QFETCH(int, minor);
        QFETCH(int, revision);
        v.Major = major;
        v.Minor = minor;
        v.Revision = revision;
        QTEST(VersionLabelText(v), "label");
    }

    void aboutWindowShowsTheBuildsVersion()
    {
        frmAbout w(ProgramVersionInfo());
        QCOMPARE(w.windowTitle(), QStringLiteral("Melkovaのﾊﾞｰｼﾞｮﾝ情報"));
        auto text = [&](const char *name) { return w.findChild<QLabel *>(QString::fromLatin1(name))->text(); };
        // A fixed text, unlike the comparisons below, so a new program version needs a change
        // here.
        QCOMPARE(text("lblVersion"), QStringLiteral("ﾊﾞｰｼﾞｮﾝ 1.0.0015"));
        QCOMPARE(text("lblTitle"), ProgramVersionInfo().ProductName);
        QCOMPARE(text("lblDescription"), ProgramVersionInfo().FileDescription);
        QCOMPARE(text("lblUsername"), QStringLiteral("User：") + ProgramVersionInfo().CompanyName);
        QCOMPARE(text("lblCopyright"), QStringLiteral("著作権：") + ProgramVersionInfo().Copyright);
        auto *ok = w.findChild<QPushButton *>(QStringLiteral("cmdOK"));
        QVERIFY(ok->isDefault());
        // Without the system information tool: one message, the window stays.
        w.show();
        // The registry is empty after init(), so no tool can be found. The one queued answer
        // serves the message that the click brings up.
        Prompt::scriptMessages({Prompt::Answer::Ok});
        w.findChild<QPushButton *>(QStringLiteral("cmdSysInfo"))->click();
        QCOMPARE(Prompt::recordedMessages().size(), 1);
        QCOMPARE(Prompt::recordedMessages().first().Text, QStringLiteral("現時点ではｼｽﾃﾑ情報を使用できません"));
        QCOMPARE(Prompt::recordedMessages().first().Kind, Prompt::Buttons::Ok);
        QVERIFY(w.isVisible());
        QTest::keyClick(&w, Qt::Key_Escape);
        QVERIFY(!w.isVisible());
    }

    void getKeyValue_data()
    {
        QTest::addColumn<quint32>("type");
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QString>("result");
        // The size is given because the terminating zero belongs to the data: 21 characters and
        // the zero make 22 bytes. The result must come without it.
        QTest::newRow("string") << RegistryString << QByteArray("C:\\Tools\\msinfo32.exe\0", 22)
                                << QStringLiteral("C:\\Tools\\msinfo32.exe");
        QTest::newRow("string without zero") << RegistryString << QByteArray("abc") << QStringLiteral("abc");
        QTest::newRow("cp932 string") << RegistryString << EncodeCp932(QStringLiteral("共有ツール")) + '\0'
                                      << QStringLiteral("共有ツール");
        QTest::newRow("dword 16") << RegistryDword << QByteArray("\x10\x00\x00\x00", 4) << QStringLiteral("16");
        // The bytes are little-endian: 1 + 2 * 256 = 513.
        QTest::newRow("dword 513") << RegistryDword << QByteArray("\x01\x02\x00\x00", 4) << QStringLiteral("513");
        QTest::newRow("dword 0x12345678") << RegistryDword << QByteArray("\x78\x56\x34\x12", 4)
                                          << QStringLiteral("305419896");
        // The number is unsigned; read as signed it would come out as -1.
        QTest::newRow("dword all ones") << RegistryDword << QByteArray("\xff\xff\xff\xff", 4)
                                        << QStringLiteral("4294967295");
        QTest::newRow("dword 0") << RegistryDword << QByteArray(4, '\0') << QStringLiteral("0");
        // A type that is neither string nor dword still counts as read, with an empty result.
        QTest::newRow("binary") << quint32(3) << QByteArray("\x01\x02", 2) << QString();
    }
    void getKeyValue()
    {
        QFETCH(quint32, type);
        QFETCH(QByteArray, data);
        const QString key = QStringLiteral("SOFTWARE\\Melkova\\Test");
        SetRegistryValueForTests(RegistryRoot::LocalMachine, key, QStringLiteral("Value"), type, data);
        // A leftover text shows that the result is overwritten, even where the row expects an
        // empty one.
        QString result = QStringLiteral("old");
        QVERIFY(GetKeyValue(RegistryRoot::LocalMachine, key, QStringLiteral("Value"), result));
        QTEST(result, "result");
    }

    void getKeyValueFails()
    {
        QString result = QStringLiteral("old");
        // A failed read must also empty the result, so that a caller cannot go on with the old
        // text.
        QVERIFY(!GetKeyValue(RegistryRoot::LocalMachine, QStringLiteral("SOFTWARE\\None"), QStringLiteral("V"), result));
        QVERIFY(result.isEmpty());
        SetRegistryValueForTests(RegistryRoot::LocalMachine, QStringLiteral("K"), QStringLiteral("V"), RegistryString, "x");
        result = QStringLiteral("old");
        QVERIFY(!GetKeyValue(RegistryRoot::LocalMachine, QStringLiteral("K"), QStringLiteral("Other"), result));
        QVERIFY(result.isEmpty());
        // The same key and value exist under LocalMachine, so this fails only if the root is
        // respected.
        QVERIFY(!GetKeyValue(RegistryRoot::CurrentUser, QStringLiteral("K"), QStringLiteral("V"), result));
        // A value longer than the 1024-byte buffer cannot be read.
        SetRegistryValueForTests(RegistryRoot::LocalMachine, QStringLiteral("K"), QStringLiteral("Long"), RegistryString,
                                 QByteArray(1025, 'a'));
        QVERIFY(!GetKeyValue(RegistryRoot::LocalMachine, QStringLiteral("K"), QStringLiteral("Long"), result));
    }

    void sysInfoStartsTheToolTheRegistryNames()
    {
        QTemporaryDir dir;
        const QString marker = dir.filePath(QStringLiteral("started"));
        const QString tool = dir.filePath(QStringLiteral("MSINFO32.EXE"));
        // The tool is a shell script that creates the marker file, so the marker proves that it
        // was really run.
        writeBytes(tool, "#!/bin/sh\ntouch '" + marker.toUtf8() + "'\n");
        QFile::setPermissions(tool, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // Only the second key: the folder of the tool.
        SetRegistryValueForTests(RegistryRoot::LocalMachine, QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools Location"),
                                 QStringLiteral("MSINFO"), RegistryString, dir.path().toUtf8());
        // With an empty script a message would not block the test but would be recorded, and the
        // next check looks for that.
        Prompt::scriptMessages({});
        StartSysInfo(nullptr);
        QVERIFY(Prompt::recordedMessages().isEmpty());
        // The tool runs as a separate process and may not have finished when StartSysInfo returns.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(marker), 5000);
        // A first key naming a program that cannot start: the message.
        SetRegistryValueForTests(RegistryRoot::LocalMachine, QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools\\MSINFO"),
                                 QStringLiteral("PATH"), RegistryString, dir.filePath(QStringLiteral("none")).toUtf8());
        // The second key still names the folder of a working tool. The message shows that the
        // first key wins and that a failed start does not fall back to the second.
        StartSysInfo(nullptr);
        QCOMPARE(Prompt::recordedMessages().size(), 1);
    }
};

QTEST_MAIN(TstUsage)
#include "tst_usage.moc"
