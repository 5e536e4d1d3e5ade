// The program run from a script: the jobs, their output and exit codes, with
// no display at all.
#include <QtTest>
#include <algorithm>
#include "support/support_pdf.h"
#include "commandline/commandline.h"
#include "record/cp932.h"
#include "delivery/delivery.h"
#include "record/listtable.h"
#include "record/settings.h"
#include "record/testfile.h"

namespace {

// Exit keeps -1 when the program does not start or does not finish in time, and becomes -2 when it
// crashes. The exit code table expects no negative number, so both cases fail the comparison.
struct Run {
    int Exit = -1;
    QString Out;
    QString Err;
};

// QVERIFY in a helper returns from the helper alone: after a failed write the test is marked as
// failed, but the caller still goes on to its next line.
void writeTest(const QString &path, const QString &pointName)
{
    TestRecord r;
    // The circled digit is there for the exchange document, where xmlIsTheExchangeDocument expects
    // it as the character reference &#x2460;.
    r.SurveyName = QStringLiteral("調査①");
    r.PointName = pointName;
    r.SectionDepth[0] = 3.0f;
    r.SectionDepth[1] = 4.0f;
    r.EquilibriumLevel = -2.0f;
    // Readings are filled from index 1, giving times of 10, 20 and 30; the entry at index 0 keeps
    // its default.
    for (int i = 1; i <= 3; ++i) {
        r.Readings[i].ElapsedTime = float(10 * i);
        r.Readings[i].FlowRate = 0.002f;
        r.Readings[i].WaterLevel = -1.0f;
    }
    r.SavePath = path;
    QVERIFY(WriteTestFile(r));
}

}  // namespace

// All tests share one temporary folder, and Qt Test runs the slots in the order they are declared,
// so a file left by one test is seen by the next. A settings file that would change later runs has
// to be removed again, and each test writes to output names of its own. The name "out" is reserved
// for exitCodes, which checks that nothing was created there.
class TstCommandLine : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void exitCodes_data();
    void exitCodes();
    void xmlIsTheExchangeDocument();
    void missingFileIsToldOnStandardError();
    void pdfOfATest();
    void deliveryFromTheProgramFoldersSetUp();
    void deliveryIntoAFileIsPartial();
    // What the arguments ask of the window.
    void windowArguments_data();
    void windowArguments();

private:
    // Starts the copied program with these arguments, waits for it and returns what it wrote; each
    // call is a new process, so only files carry over between calls.
    Run run(const QStringList &args);
    QTemporaryDir dir;
    QString program;  // a copy of the program in a program folder of its own
    // An absolute path. The arguments mostly name the same folder as the relative "tests/...",
    // which works because run() starts the program in `dir`.
    QString tests;
};

// Builds the program folder that the other tests rely on: the program, three readable test files,
// a broken one and the exchange settings.
void TstCommandLine::initTestCase()
{
    QVERIFY(dir.isValid());
    program = dir.filePath(QStringLiteral("melkova"));
    // QFile::copy keeps the permissions, so the copy can be executed. CSTEXCH.INI, CSTSET.INI and
    // CNTLIST.DAT are written beside it, which keeps the build folder out of the tests.
    QVERIFY(QFile::copy(QStringLiteral(MELKO_BINARY_DIR "/melkova"), program));
    tests = dir.filePath(QStringLiteral("tests"));
    QVERIFY(QDir().mkpath(tests));
    // Number 01 is left out of the B-1 series on purpose: B-1_01.CSE serves as the missing file,
    // and the delivery has to pass over the gap and still find 02.
    writeTest(tests + "/B-1_00.CSE", QStringLiteral("B-1"));
    writeTest(tests + "/B-1_02.CSE", QStringLiteral("B-1"));
    writeTest(tests + "/B-2_05.CSE", QStringLiteral("B-2"));
    // A first line and nothing after it: the file exists but cannot be read as a test, which must
    // give another message than a missing file.
    QVERIFY(WriteFileAtomic(tests + "/B-3_00.CSE", "CST002\r\n"));
    // The company comes first, then the orderer. No latitude or longitude is given, and so a
    // delivery from this folder is held back unless --keep-going is passed.
    QVERIFY(WriteFileAtomic(dir.filePath("CSTEXCH.INI"), EncodeLines({"株式会社メルコ", "発注者"})));
}

// Runs the program as a script would: in the temporary folder, with the display variables taken
// out of a copy of the environment. The test's own environment is not touched.
Run TstCommandLine::run(const QStringList &args)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // As from a script on a machine without a display.
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.remove(QStringLiteral("XDG_RUNTIME_DIR"));  // nor a desktop session
    p.setProcessEnvironment(env);
    // Relative paths in the arguments are resolved here, and the program repeats them as typed, so
    // the expected output can use short names such as "tests/B-1_00.CSE".
    p.setWorkingDirectory(dir.path());
    p.start(program, args);
    Run r;
    // Gives up after 60 seconds, or at once when the program could not be started; the result then
    // has empty texts and the exit code -1.
    if (!p.waitForFinished(60000))
        return r;
    // exitCode() means nothing after a crash, so a crash gets a number of its own.
    r.Exit = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2;
    r.Out = QString::fromUtf8(p.readAllStandardOutput());
    r.Err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

// The rows follow one scheme: 0 for success, 2 when the arguments themselves are wrong, 1 when
// they are right but the job cannot be done. An empty `err` marks the row that must print the
// usage text instead of an error.
void TstCommandLine::exitCodes_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("exit");
    QTest::addColumn<QString>("err");  // a part of what standard error says

    QTest::newRow("help") << QStringList{"--help"} << 0 << "";
    // No arguments ask for the window, which cannot open because run() removes the display
    // variables.
    QTest::newRow("window without a display") << QStringList{} << 1
                                              << "画面（ディスプレイ）に接続できないため起動できません";
    QTest::newRow("unknown option") << QStringList{"--print"} << 2 << "不明なオプションです: --print";
    QTest::newRow("xml without a file") << QStringList{"--xml"} << 2 << "試験ファイルが指定されていません";
    QTest::newRow("xml with two files") << QStringList{"--xml", "a.CSE", "b.CSE"} << 2 << "一つだけ";
    QTest::newRow("-o without a value") << QStringList{"--xml", "a.CSE", "-o"} << 2 << "-o の後に値がありません";
    // a.CSE does not exist, yet the code is 2 and not 1: the arguments are judged before the file
    // is looked for.
    QTest::newRow("--form on xml") << QStringList{"--xml", "a.CSE", "--form", "2003"} << 2 << "使えません";
    // The test file named here is a good one, so the form is the only thing that can be refused.
    QTest::newRow("unknown form") << QStringList{"--pdf", "tests/B-1_00.CSE", "--form", "2000"} << 2
                                  << "--form は 2003 か 1995 です";
    QTest::newRow("pdf of a missing file") << QStringList{"--pdf", "tests/B-1_01.CSE"} << 1
                                           << "ファイルがありません: tests/B-1_01.CSE";
    QTest::newRow("pdf of a broken file") << QStringList{"--pdf", "tests/B-3_00.CSE", "--form", "1995"} << 1
                                          << "試験ファイルとして読み込めません: tests/B-3_00.CSE";
    // The test file can be read and the failure comes at writing: the program must not create the
    // folder "out" for the PDF.
    QTest::newRow("pdf into a missing folder") << QStringList{"--pdf", "tests/B-1_00.CSE", "-o", "out/B.PDF"} << 1
                                               << "書き込めません: out/B.PDF";
    QTest::newRow("pdf without a file") << QStringList{"--pdf", "--form", "2003"} << 2
                                        << "試験ファイルが指定されていません";
    QTest::newRow("deliver without a folder") << QStringList{"--deliver"} << 2 << "出力フォルダが指定されていません";
    QTest::newRow("deliver, three operands") << QStringList{"--deliver", "a", "b", "c"} << 2 << "引数が多すぎます";
    // With two operands the first is the set-up and the second the output folder; with one, as in
    // "deliver without a folder" plus a name, the operand is the output folder.
    QTest::newRow("deliver, missing set-up") << QStringList{"--deliver", "none.DAT", "out"} << 1
                                             << "一覧表の設定ファイルがありません: none.DAT";
    QTest::newRow("keep-going of a test file") << QStringList{"--xml", "tests/B-1_00.CSE", "--keep-going"} << 2
                                               << "--keep-going は --xml には使えません";
    QTest::newRow("boring without a value") << QStringList{"--deliver", "out", "--boring"} << 2
                                            << "--boring の後に値がありません";
    QTest::newRow("check, two operands") << QStringList{"--check", "a", "b"} << 2 << "引数が多すぎます";
    QTest::newRow("broken test file") << QStringList{"--xml", "tests/B-3_00.CSE"} << 1
                                      << "試験ファイルとして読み込めません: tests/B-3_00.CSE";
}

// Besides the exit code this checks which stream is used: an error leaves standard output empty,
// so a script can read that stream as a plain list of written files.
void TstCommandLine::exitCodes()
{
    QFETCH(QStringList, args);
    QFETCH(int, exit);
    QFETCH(QString, err);

    const Run r = run(args);
    QCOMPARE(r.Exit, exit);
    // Every line on standard error is the program's own, in Japanese: none
    // of Qt's remarks in English.
    for (const QString &line : r.Err.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        QVERIFY2(std::any_of(line.begin(), line.end(), [](QChar c) { return c.unicode() > 0x7f; }),
                 qPrintable(line));
    // Only the help row comes here: nothing on standard error, and the usage text on standard
    // output.
    if (err.isEmpty()) {
        QCOMPARE(r.Err, QString());
        QVERIFY(r.Out.contains("melkova --deliver [一覧表設定ファイル] 出力フォルダ"));
    } else {
        QVERIFY2(r.Err.contains(err), qPrintable(r.Err));
        QVERIFY(r.Err.startsWith("melkova: "));
        QCOMPARE(r.Out, QString());
    }
    // Several rows name "out" as their target, and each of them must fail before anything is
    // created there.
    QVERIFY(!QFileInfo::exists(dir.filePath("out")));
}

// Builds the expected document in this process from the same test file, settings and CSTEXCH.INI,
// then compares it byte for byte with the file the program wrote.
void TstCommandLine::xmlIsTheExchangeDocument()
{
    const Run r = run({"--xml", "tests/B-1_02.CSE", "-o", "B.XML"});
    QCOMPARE(r.Err, QString());
    QCOMPARE(r.Exit, 0);
    QCOMPARE(r.Out, QString("B.XML\n"));

    TestRecord rec;
    ResetReadings(rec, 100);
    // ReadTestFile takes its path from OpenPath, while writeTest sets SavePath for writing.
    rec.OpenPath = tests + "/B-1_02.CSE";
    QCOMPARE(ReadTestFile(rec), ReadResult::Ok);
    // Default settings match those of the program here, since no CSTSET.INI lies in the folder at
    // this point.
    AppSettings settings;
    InitSettings(settings);
    const ExchangeInfo info = DeliveryExchangeInfo(QString::fromUtf8(MELKO_ORGANISATION), dir.filePath("CSTEXCH.INI"));
    QByteArray bytes;
    QVERIFY(ReadFileBytes(dir.filePath("B.XML"), &bytes));
    QCOMPARE(bytes, ExchangeDocumentBytes(DeliveryExchangeDocument(rec, settings, info)));
    // The file is in code page 932, so the text looked for has to be encoded before the bytes are
    // searched.
    QVERIFY(bytes.contains(EncodeCp932("<調査業者名>株式会社メルコ</調査業者名>")));
    QVERIFY(bytes.contains("&#x2460;"));

    // Without -o: beside the test file, with the extension XML.
    const Run beside = run({"--xml", "tests/B-2_05.CSE"});
    QCOMPARE(beside.Exit, 0);
    QCOMPARE(beside.Out, QString("tests/B-2_05.XML\n"));
    QVERIFY(QFileInfo(tests + "/B-2_05.XML").isFile());
}

void TstCommandLine::missingFileIsToldOnStandardError()
{
    // The output is named with -o so that the test can also see that a failed job leaves no file
    // under that name.
    const Run r = run({"--xml", "tests/B-1_01.CSE", "-o", "missing.XML"});
    QCOMPARE(r.Exit, 1);
    QCOMPARE(r.Out, QString());
    // The whole text is compared, not a part of it: one line, with the path as it was typed.
    QCOMPARE(r.Err, QString("melkova: ファイルがありません: tests/B-1_01.CSE\n"));
    QVERIFY(!QFileInfo::exists(dir.filePath("missing.XML")));
}

void TstCommandLine::pdfOfATest()
{
    auto info = [this](const QString &pdf) { return PdfInfo(dir.filePath(pdf)); };
    // Beside the test file, in the form of the settings (none here: 2003).
    const Run beside = run({"--pdf", "tests/B-1_00.CSE"});
    QCOMPARE(beside.Err, QString());
    QCOMPARE(beside.Exit, 0);
    QCOMPARE(beside.Out, QString("tests/B-1_00.PDF\n"));
    QString text = info("tests/B-1_00.PDF");
    QVERIFY2(text.contains(QRegularExpression("Title:\\s+単孔を利用した透水試験\\(定常法\\)　B-1\\n")), qPrintable(text));
    QVERIFY(text.contains(QRegularExpression("Pages:\\s+1\\n")));
    // A4 in points: 210 mm / 25.4 × 72 is about 595, and 297 mm / 25.4 × 72 about 842.
    QVERIFY(text.contains("595 x 842 pts (A4)"));

    // The form asked for, to the file named; an existing file is replaced.
    QVERIFY(WriteFileAtomic(dir.filePath("B.PDF"), "earlier"));
    const Run named = run({"--pdf", "tests/B-2_05.CSE", "--form", "1995", "-o", "B.PDF"});
    QCOMPARE(named.Exit, 0);
    QCOMPARE(named.Out, QString("B.PDF\n"));
    text = info("B.PDF");
    QVERIFY2(text.contains(QStringLiteral("ボーリング孔を利用した透水試験(定常法)　B-2")), qPrintable(text));

    // CSTSET.INI choosing the 1995 form.
    AppSettings settings;
    InitSettings(settings);
    settings.SheetVersion = 1;
    QVERIFY(WriteSettingsFile(settings, dir.filePath("CSTSET.INI")));
    const Run chosen = run({"--pdf", "tests/B-1_02.CSE", "-o", "C.PDF"});
    // Removed before the checks, because a failing check returns at once and the file would then
    // set the form for the tests that follow.
    QFile::remove(dir.filePath("CSTSET.INI"));
    QCOMPARE(chosen.Exit, 0);
    QVERIFY(info("C.PDF").contains(QStringLiteral("ボーリング孔を利用した透水試験(定常法)")));
}

// Three deliveries: one held back by the check, the same one again with --keep-going, and one
// whose set-up includes a file that cannot be read.
void TstCommandLine::deliveryFromTheProgramFoldersSetUp()
{
    ListSetup setup;
    setup.ListTitle = DefaultListTitle();
    setup.SourceRow[0] = {tests, "B-1_", ""};
    setup.SourceRow[1] = {tests, "B-2_", ""};
    // The next run names only an output folder, so the program has to find this set-up in its own
    // folder by its name.
    QVERIFY(SaveListSetup(setup, dir.filePath("CNTLIST.DAT")));
    // No position in CSTEXCH.INI: the check holds the delivery back.
    const Run held = run({"--deliver", "delivery"});
    QCOMPARE(held.Exit, 1);
    QCOMPARE(held.Out, QString());
    QVERIFY2(held.Err.contains(QStringLiteral("エラー: BRG0001 緯度・経度: 緯度・経度がありません")), qPrintable(held.Err));
    QVERIFY(held.Err.contains(QStringLiteral("--keep-going で作成を続けます")));
    // A delivery that is held back must not leave even the beginning of its tree.
    QVERIFY(!QFileInfo::exists(dir.filePath("delivery/TEST")));

    const Run r = run({"--deliver", "delivery", "--keep-going"});
    QVERIFY2(r.Exit == 0, qPrintable(r.Err));
    const QStringList lines = r.Out.split('\n', Qt::SkipEmptyParts);
    // The order counts as well: for each boring the DTD, then XML and PDF of each test, and at the
    // end the list and DELIVERY.TXT. Delivered files are numbered without gaps, so B-1_00 and
    // B-1_02 become TS000001 and TS000002.
    QCOMPARE(lines, (QStringList{"delivery/TEST/BRG0001/B1314_02.DTD",
                                 "delivery/TEST/BRG0001/TS000001.XML", "delivery/TEST/BRG0001/TS000001.PDF",
                                 "delivery/TEST/BRG0001/TS000002.XML", "delivery/TEST/BRG0001/TS000002.PDF",
                                 "delivery/TEST/BRG0002/B1314_02.DTD",
                                 "delivery/TEST/BRG0002/TS000001.XML", "delivery/TEST/BRG0002/TS000001.PDF",
                                 "delivery/TEST/TESTLIST.PDF", "delivery/TEST/DELIVERY.TXT"}));
    for (const QString &f : lines)
        QVERIFY(QFileInfo(dir.filePath(f)).isFile());

    // A set-up naming the broken file: told, and with --keep-going the rest is written.
    setup.SourceRow[2] = {tests, "B-3_", ""};
    QVERIFY(SaveListSetup(setup, dir.filePath("other.DAT")));
    const Run partial = run({"--deliver", "other.DAT", "delivery2", "--keep-going"});
    QCOMPARE(partial.Exit, 0);
    // Still ten lines, as in the full delivery above (5 for B-1, 3 for B-2, 2 for the survey): the
    // series with nothing but the broken file adds none.
    QCOMPARE(partial.Out.count('\n'), 10);
    QVERIFY2(partial.Err.contains("読み込めないため、除きます: " + tests + "/B-3_00.CSE"), qPrintable(partial.Err));
}

// The output folder's name is already taken by a file. --keep-going is needed to get this far,
// since the missing position would otherwise stop the job before it tries to create the folder.
void TstCommandLine::deliveryIntoAFileIsPartial()
{
    ListSetup setup;
    setup.SourceRow[0] = {tests, "B-1_", ""};
    QVERIFY(SaveListSetup(setup, dir.filePath("one.DAT")));
    QVERIFY(WriteFileAtomic(dir.filePath("afile"), "x"));
    const Run r = run({"--deliver", "one.DAT", "afile", "--keep-going"});
    QCOMPARE(r.Exit, 1);
    QCOMPARE(r.Out, QString());
    QVERIFY2(r.Err.contains("電子成果品を作成できません: afile（同じ名前のファイルがあるため、フォルダを作れません）"),
             qPrintable(r.Err));
}

// Here the list starts with the program's name, as in argv; the lists given to run() do not,
// because QProcess adds it.
void TstCommandLine::windowArguments_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("file");
    // A relative file name is expected back as an absolute path below the current folder, while an
    // absolute one such as /data/a.CSE stays as it is.
    const QString cwd = QDir::currentPath() + QLatin1Char('/');
    QTest::newRow("nothing") << QStringList{"melkova"} << true << QString();
    QTest::newRow("a test file") << QStringList{"melkova", "試験01.CSE"} << true << cwd + "試験01.CSE";
    QTest::newRow("absolute") << QStringList{"melkova", "/data/a.CSE"} << true << "/data/a.CSE";
    // After "--" a word with a leading dash is a file name; the last row shows that such a file
    // still counts towards the limit of one.
    QTest::newRow("a name like an option") << QStringList{"melkova", "--", "-x.CSE"} << true << cwd + "-x.CSE";
    QTest::newRow("unknown option") << QStringList{"melkova", "--colour"} << false << QString();
    QTest::newRow("two files") << QStringList{"melkova", "a.CSE", "b.CSE"} << false << QString();
    QTest::newRow("two files, one after --") << QStringList{"melkova", "a.CSE", "--", "b.CSE"} << false << QString();
}
// Calls the parser directly in this process, so no window or display is needed. For refused
// arguments the file must come back empty as well.
void TstCommandLine::windowArguments()
{
    QFETCH(QStringList, args);
    const CommandLine c = ParseCommandLine(args);
    QTEST(c.Do == CommandLine::Action::Window, "ok");
    QTEST(c.TestFile, "file");
    if (c.Do == CommandLine::Action::Error)
        QVERIFY(!c.Message.isEmpty());
    // The same words and the same pointer to the usage text as the jobs.
    if (QByteArray(QTest::currentDataTag()) == "unknown option")
        QVERIFY2(c.Message.startsWith(QStringLiteral("melkova: 不明なオプションです: --colour\n使い方は melkova --help")),
                 qPrintable(c.Message));
}

// Runs with a QCoreApplication only, so the tests themselves work on a machine without a display.
QTEST_GUILESS_MAIN(TstCommandLine)
#include "tst_commandline.moc"
