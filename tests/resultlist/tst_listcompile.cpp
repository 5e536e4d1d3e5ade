// Compiling the results list, its text file and "CNTLIST.DAT".
#include <QtTest>

#include "record/cp932.h"
#include "record/listtable.h"
#include "record/settings.h"
#include "record/stratum.h"
#include "record/testrecord.h"
#include "record/textfile.h"
#include "support/support_fixtures.h"

namespace {
// The first folder has no closing separator and the third has one, so one run covers both forms.
// The third row names no stratum file.
ListSetup fixtureSetup(const QString &dir)
{
    ListSetup setup;
    setup.ListTitle = DefaultListTitle();
    setup.SourceRow[0] = {dir, QStringLiteral("B-1_"), dir + "/B-1.CLM"};
    // A row without a prefix contributes nothing, whatever else it holds.
    setup.SourceRow[1] = {dir, QString(), dir + "/B-1.CLM"};
    setup.SourceRow[2] = {dir + "/", QStringLiteral("C-"), QString()};
    return setup;
}

// A missing file only gives a warning here; the caller's comparison of the line counts is what
// fails the test.
QStringList expectedLines(const QString &name)
{
    QStringList lines;
    if (!ReadTextLines(QStringLiteral(MELKO_TEST_DATA "/") + name, &lines))
        qWarning() << "missing expected file" << name;
    return lines;
}
}  // namespace

// Most cases run CompileList on files that WriteFixtureSeries creates in a fresh folder. The
// record and the stratum table passed in are working storage that the call overwrites, so the
// tests can inspect what it left there.
class TstListCompile : public QObject {
    Q_OBJECT
private slots:
    void textFileOfFixtureSeries_data()
    {
        QTest::addColumn<bool>("perMetre");
        QTest::addColumn<int>("kExponent");
        QTest::addColumn<QString>("expected");
        QTest::newRow("flow, k as ×10") << false << 0 << "list_plain.txt";
        // KExponent 1 selects the "E" form of k in the text file and 0 the "×10" form.
        QTest::newRow("flow per metre, k as E") << true << 1 << "list_permetre.txt";
    }
    void textFileOfFixtureSeries()
    {
        QFETCH(bool, perMetre);
        QFETCH(int, kExponent);
        QFETCH(QString, expected);
        QTemporaryDir dir;
        WriteFixtureSeries(dir.path());
        ListSetup setup = fixtureSetup(dir.path());
        setup.FlowPerMetre = perMetre;
        ListTable table;
        TestRecord rec;
        StratumTable stratum;
        AppSettings settings;
        settings.KExponent = qint16(kExponent);
        QStringList status;
        CompileList(setup, table, rec, stratum, settings, 1,
                    [&](const QString &s) { status << s; });

        QCOMPARE(table.ListRowCount, qint16(4));
        QCOMPARE(table.HoleNameWidth, qint16(5));
        // Damaged files and files of another kind are passed over, and named.
        QCOMPARE(table.SkippedFiles, QStringList({dir.path() + "/B-1_04.CSE", dir.path() + "/B-1_05.CSE"}));
        // The folder typed without a separator gets one.
        QCOMPARE(setup.SourceRow[0].Folder, dir.path() + "/");
        // The record holds the last file read, the stratum table the last file named.
        QCOMPARE(rec.OpenPath, dir.path() + "/C-07.CSE");
        // The last source row in use names no stratum file, so the table still holds the strata
        // from B-1.CLM of the first row.
        QCOMPARE(stratum.Rows[2].Name, QStringLiteral("砂質土"));
        // Two source rows have a prefix, and each file number tried gives two messages. Numbers
        // start at 00, so the first message for number 05 is at index 2 × 5 = 10.
        QCOMPARE(status.size(), 2 * 2 * ListFilesPerRow);
        QCOMPARE(status.at(10), QStringLiteral("B-1_05.CSE の計算中"));
        QCOMPARE(status.last(), ListStatusIdle());

        const QString out = dir.filePath("list.txt");
        QVERIFY(WriteListTextFile(out, setup, table));
        QStringList lines;
        QVERIFY(ReadTextLines(out, &lines));
        const QStringList want = expectedLines(expected);
        // Comparing the sizes first ends the test on a mismatch, which keeps lines.at(i) below
        // within range.
        QCOMPARE(lines.size(), want.size());
        for (int i = 0; i < want.size(); ++i)
            QCOMPARE(lines.at(i), want.at(i));
        // Every row keeps its columns in a fixed-pitch view, where a full-
        // width character takes two: the one without a k and the one with a
        // full-width hole name too: the levels and the stratum start at the
        // same column in each.
        const auto columns = [](const QString &t) { return int(EncodeCp932(t).size()); };
        const int stratumAt = columns(lines.at(3)) - columns(table.Rows[0].Cell[8]);
        for (int r = 0; r < table.ListRowCount; ++r) {
            const QString line = lines.at(3 + r);
            QCOMPARE(columns(line) - columns(table.Rows[r].Cell[8]), stratumAt);
            const QString level = table.Rows[r].Cell[7];
            // The recovered level has to start nine columns before the stratum. It is searched for
            // from the end because an earlier column may hold the same text.
            QCOMPARE(columns(line.left(line.lastIndexOf(level))), stratumAt - 3 - 6);
        }
        // The comparison by lines cannot see a wrong line ending or encoding, so the raw bytes are
        // compared as well.
        QByteArray bytes, wantBytes;
        QVERIFY(ReadFileBytes(out, &bytes));
        QVERIFY(ReadFileBytes(QStringLiteral(MELKO_TEST_DATA "/") + expected, &wantBytes));
        QCOMPARE(bytes, wantBytes);  // CP932, CR LF after every line
    }

    void printListKeepsTimesTen()
    {
        QTemporaryDir dir;
        WriteFixtureSeries(dir.path());
        ListSetup setup = fixtureSetup(dir.path());
        ListTable table;
        TestRecord rec;
        StratumTable stratum;
        AppSettings settings;
        settings.KExponent = 1;
        // With 0 as the last argument KExponent has no effect, although it is set to 1: k =
        // 2.71×10^-6 is split into the mantissa with "×10" in one cell and the exponent in the
        // next.
        CompileList(setup, table, rec, stratum, settings, 0);
        QCOMPARE(table.Rows.at(0).Cell[4], QStringLiteral("2.71×10"));
        QCOMPARE(table.Rows.at(0).Cell[5], QStringLiteral("-6"));
        // A row without a k gets a placeholder for the mantissa, not a zero or an empty cell.
        QCOMPARE(table.Rows.at(2).Cell[4], MissingKMantissa());
    }

    void unreadStratumFileLeavesCellsEmpty()
    {
        // The second series names a stratum file that is not there: its rows
        // must not take the strata of the first series' file.
        QTemporaryDir dir;
        WriteFixtureSeries(dir.path());
        ListSetup setup;
        setup.SourceRow[0] = {dir.path(), QStringLiteral("B-1_"), dir.path() + "/B-1.CLM"};
        setup.SourceRow[1] = {dir.path(), QStringLiteral("C-"), dir.path() + "/MISSING.CLM"};
        ListTable table;
        TestRecord rec;
        StratumTable stratum;
        CompileList(setup, table, rec, stratum, AppSettings(), 1);
        // Without this check the test would also pass if no row received any stratum.
        QVERIFY(!table.Rows.first().Cell[8].isEmpty());
        QVERIFY(table.Rows.last().Cell[8].isEmpty());
        QCOMPARE(table.UnreadStratumFiles, QStringList{dir.path() + "/MISSING.CLM"});
    }

    void emptyListHasThreeHeaderLines()
    {
        QTemporaryDir dir;
        ListSetup setup;
        setup.ListTitle = QStringLiteral("表題");
        // The prefix is set, so the row is searched, but no file matches it. Only the title and
        // the two heading lines remain.
        setup.SourceRow[3] = {dir.path(), QStringLiteral("NONE_"), QString()};
        ListTable table;
        table.ListRowCount = 7;  // a previous list is overwritten
        TestRecord rec;
        StratumTable stratum;
        CompileList(setup, table, rec, stratum, AppSettings(), 1);
        QCOMPARE(table.ListRowCount, qint16(0));
        QCOMPARE(table.HoleNameWidth, qint16(0));
        const QStringList lines = ListTextFileLines(setup, table);
        QCOMPARE(lines, QStringList({QStringLiteral("表題"),
                                     QStringLiteral("孔番      試験深度   揚(注)水量  透水係数  定常水位  回復水位  地層区分"),
                                     QStringLiteral("       (GL m)      (m3/sec)  k(m/sec)   (GL m)    (GL m)")}));
    }

    void holeName_data()
    {
        QTest::addColumn<QString>("point");
        QTest::addColumn<QString>("hole");
        QTest::newRow("half-width space") << "B-1 GH=10.5" << "B-1";
        QTest::newRow("ideographic space") << "B-1　ＧＨ＝10.5" << "B-1";
        // Whichever space comes first ends the name: the ideographic one stands before the
        // half-width one here, so "１" is cut off too.
        QTest::newRow("ideographic after half-width") << "Ｂ　１ x" << "Ｂ";
        QTest::newRow("no space") << "No.3" << "No.3";
        // Nothing is trimmed beforehand, so a space at the start gives an empty name.
        QTest::newRow("leading space") << " B-1" << "";
    }
    void holeName()
    {
        QFETCH(QString, point);
        QFETCH(QString, hole);
        QCOMPARE(ListHoleName(point), hole);
    }

    void flowFormsEndInOneColumn_data()
    {
        QTest::addColumn<float>("flow");
        QTest::newRow("1.23E-5") << 1.23e-5f;
        QTest::newRow("9.99E-7") << 9.99e-7f;
        QTest::newRow("1.00E+0") << 1.0f;
    }
    void flowFormsEndInOneColumn()
    {
        QFETCH(float, flow);
        // The second argument is the test method: 0 pads the number with a blank on each side, 1
        // puts it in brackets. "1.23E-5" has 7 characters, so both forms are 9 wide and the
        // numbers line up.
        const QString pumping = ListFlowCell(flow, 0);
        const QString injection = ListFlowCell(flow, 1);
        QCOMPARE(pumping.size(), 9);
        QCOMPARE(injection.size(), 9);
        QVERIFY(pumping.endsWith(QLatin1Char(' ')) && injection.endsWith(QLatin1Char(')')));
        QCOMPARE(pumping.trimmed(), injection.mid(injection.indexOf('(') + 1).chopped(1));
        // Equal widths alone would not show a number shifted inside its cell, so the position of
        // the last digit is compared too.
        QCOMPARE(pumping.lastIndexOf(QRegularExpression("\\d")),
                 injection.lastIndexOf(QRegularExpression("\\d")));
    }

    void perMetreFlowOfZeroLengthSection()
    {
        TestRecord rec;
        // Equal depths make the section length zero. The plain flow is unaffected, 10 in quantity
        // unit 0 being 1.00E-5 m3/sec, but the flow per metre would divide by zero and has to give
        // the placeholder.
        rec.SectionDepth[0] = rec.SectionDepth[1] = 3;
        rec.QuantityUnit = 0;
        rec.Readings[1] = {60, 10, 0, -2, 0};
        rec.ReadingCount = 1;
        QCOMPARE(MakeListRow(rec, nullptr, false, false).Cell[3], QStringLiteral(" 1.00E-5 "));
        QCOMPARE(MakeListRow(rec, nullptr, true, false).Cell[3], MissingFlowCell());
        // The width is measured in CP932 bytes because the placeholder must fill the same nine
        // columns as a number, whatever characters it is made of.
        QCOMPARE(EncodeCp932(MissingFlowCell()).size(), 9);  // columns, as " 1.00E-5 "
    }

    void listSetupFileRoundTrip_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("prefix");
        QTest::newRow("empty texts") << "" << "" << "";
        QTest::newRow("plain") << DefaultListTitle() << "/data/現場A/" << "B-1_";
        QTest::newRow("quote inside") << "表 \"A\" 地区" << "/data/\"q\"/" << "\"";
        // These texts contain the very sequence that separates two quoted fields, so a reader that
        // splits at \",\" without regard to escaped quotes would cut them in the wrong place.
        QTest::newRow("quote and comma") << "a\",\"b" << "\",\"" << "x\",";
        QTest::newRow("quote at the ends") << "\"x\"" << "\"\"" << "\",";
    }
    void listSetupFileRoundTrip()
    {
        QFETCH(QString, title);
        QFETCH(QString, folder);
        QFETCH(QString, prefix);
        QTemporaryDir dir;
        const QString path = dir.filePath("CNTLIST.DAT");
        ListSetup setup;
        setup.ListTitle = title;
        setup.SourceRow[0] = {folder, prefix, QStringLiteral("/s/B.CLM")};
        // The first and the last row are filled and the rows between stay empty, which shows that
        // rows keep their positions. The folder text is reused as the stratum file so that the
        // third field meets the difficult quotes as well.
        setup.SourceRow[4] = {QString(), prefix, folder};
        QVERIFY(SaveListSetup(setup, path));
        ListSetup back;
        // Old contents must give way even where the file holds an empty text, as it does for row
        // 2.
        back.ListTitle = QStringLiteral("stale");
        back.SourceRow[2].Folder = QStringLiteral("stale");
        QVERIFY(LoadListSetup(back, path));
        QCOMPARE(back.ListTitle, title);
        for (int i = 0; i < SourceRowCount; ++i) {
            QCOMPARE(back.SourceRow[i].Folder, setup.SourceRow[i].Folder);
            QCOMPARE(back.SourceRow[i].FilePrefix, setup.SourceRow[i].FilePrefix);
            QCOMPARE(back.SourceRow[i].StratumFile, setup.SourceRow[i].StratumFile);
        }
    }

    void listSetupFileForm()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("CNTLIST.DAT");
        ListSetup setup;
        setup.ListTitle = DefaultListTitle();
        setup.SourceRow[0] = {"/d/", "B-1_", ""};
        QVERIFY(SaveListSetup(setup, path));
        QByteArray bytes;
        QVERIFY(ReadFileBytes(path, &bytes));
        // The title takes the first line, and each of the five source rows follows with three
        // quoted fields. Unused rows are written too, as empty fields, because a row is known only
        // by its position.
        QCOMPARE(bytes, EncodeLines({"\"" + DefaultListTitle() + "\"", "\"/d/\",\"B-1_\",\"\"",
                                     "\"\",\"\",\"\"", "\"\",\"\",\"\"", "\"\",\"\",\"\"",
                                     "\"\",\"\",\"\""}));

        // Older files hold quotes unescaped; a short file keeps what it lacks.
        QVERIFY(WriteTextLines(path, {"\"表 \"A\" 地区\"", "\"/x/\",\"P\"\"Q_\",\"\""}));
        // The outer quotes of the title are removed and the bare inner ones kept, while the
        // doubled quote in the prefix becomes a single one. The file ends after the first source
        // row: that row's empty third field replaces "keep?", but the second row is not reached
        // and keeps its folder.
        ListSetup back;
        back.SourceRow[0].StratumFile = "keep?";
        back.SourceRow[1].Folder = "kept";
        QVERIFY(LoadListSetup(back, path));
        QCOMPARE(back.ListTitle, QStringLiteral("表 \"A\" 地区"));
        QCOMPARE(back.SourceRow[0].FilePrefix, QStringLiteral("P\"Q_"));
        QCOMPARE(back.SourceRow[0].StratumFile, QString());
        QCOMPARE(back.SourceRow[1].Folder, QStringLiteral("kept"));

        ListSetup untouched;
        untouched.ListTitle = "run";
        // Here a missing file does return false, and the setup in memory stays as it was.
        QVERIFY(!LoadListSetup(untouched, dir.filePath("none.DAT")));
        QCOMPARE(untouched.ListTitle, QStringLiteral("run"));
    }
};

QTEST_GUILESS_MAIN(TstListCompile)
#include "tst_listcompile.moc"
