// The stratum table, its files and the list of stratum names.
#include <QtTest>

#include "record/cp932.h"
#include "record/stratum.h"
#include "record/textfile.h"

namespace {
// Depth is the lower edge of a stratum, so A reaches from the surface to 2.50 m, B to 5.00 m and C
// to 8.00 m. Rows are counted from 1, and the rows after 3 stay as the default table has them.
StratumTable abcTable()
{
    StratumTable t;
    t.Rows[1] = {2.50f, QStringLiteral("A")};
    t.Rows[2] = {5.00f, QStringLiteral("B")};
    t.Rows[3] = {8.00f, QStringLiteral("C")};
    return t;
}

// Fills each regular row but leaves the spare row alone, so that an insertion has a filled last
// row to push out.
StratumTable fullTable()
{
    StratumTable t;
    for (int r = 1; r <= StratumRowCount; ++r)
        t.Rows[r] = {float(r), QStringLiteral("層%1").arg(r)};
    return t;
}

// The loop runs through the spare row too, so a leftover there counts as a difference. FileName is
// not compared. Depths are compared exactly, which suits values such as 2.5 or 0.25 that a float
// holds without rounding.
bool sameRows(const StratumTable &a, const StratumTable &b)
{
    for (int r = 1; r <= StratumSpareRow; ++r)
        if (a.Rows[r].Depth != b.Rows[r].Depth || a.Rows[r].Name != b.Rows[r].Name)
            return false;
    return true;
}
}  // namespace

// QTest runs the private slots in the order they are declared. A slot ending in _data fills the
// table for the slot of the same name, which then runs once for each row.
class TstStratum : public QObject {
    Q_OBJECT
private slots:
    // The side decides only when a depth falls on a boundary: 5.0 m as the top of a section gives
    // C, as its bottom B. Below the last boundary, at 9.0 m, the last named stratum goes on for
    // both sides.
    void stratumAt_data()
    {
        QTest::addColumn<float>("depth");
        QTest::addColumn<bool>("top");
        QTest::addColumn<QString>("name");
        QTest::newRow("top 3 m") << 3.0f << true << "B";
        QTest::newRow("top on boundary 5 m belongs below") << 5.0f << true << "C";
        QTest::newRow("bottom on boundary 5 m belongs above") << 5.0f << false << "B";
        QTest::newRow("top below the last boundary") << 9.0f << true << "C";
        QTest::newRow("bottom below the last boundary") << 9.0f << false << "C";
        QTest::newRow("top 1 m") << 1.0f << true << "A";
        QTest::newRow("bottom at 2.50") << 2.5f << false << "A";
    }
    void stratumAt()
    {
        QFETCH(float, depth);
        QFETCH(bool, top);
        QFETCH(QString, name);
        QCOMPARE(StratumAt(abcTable(), depth, top ? StratumSide::Top : StratumSide::Bottom), name);
    }

    void stratumAtSkipsUnnamedRows()
    {
        StratumTable t = abcTable();
        t.Rows[2].Name.clear();  // B takes no part: 3 m lies in C
        QCOMPARE(StratumAt(t, 3.0f, StratumSide::Top), QStringLiteral("C"));
        // A boundary without a name gives no stratum even when it lies below the depth asked for.
        // The result is compared with a null QString, which equals an empty one.
        StratumTable unnamed;
        unnamed.Rows[1].Depth = 4;
        QCOMPARE(StratumAt(unnamed, 3.0f, StratumSide::Top), QString());
        QCOMPARE(StratumAt(StratumTable(), 3.0f, StratumSide::Bottom), QString());
    }

    void insertThenDeleteRestores_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<bool>("full");
        QTest::newRow("row 2 of three") << 2 << false;
        QTest::newRow("row 1, all 20 filled") << 1 << true;
        QTest::newRow("row 11, all 20 filled") << 11 << true;
        QTest::newRow("row 20, all 20 filled") << 20 << true;
    }
    // The row number is the place of the insertion. With row 20 of a full table, row + 1 is
    // already the spare row, so the second and third name checks look at the same entry.
    void insertThenDeleteRestores()
    {
        QFETCH(int, row);
        QFETCH(bool, full);
        const StratumTable before = full ? fullTable() : abcTable();
        StratumTable t = before;
        InsertStratumRow(t, row);
        // The row stands twice, the former row 20 waits in the spare row.
        QCOMPARE(t.Rows[row].Name, before.Rows[row].Name);
        QCOMPARE(t.Rows[row + 1].Name, before.Rows[row].Name);
        QCOMPARE(t.Rows[StratumSpareRow].Name, before.Rows[StratumRowCount].Name);
        // Deleting has to draw the spare row back into row 20 and then empty it. Without the first
        // step the last stratum would be lost, without the second it would stand twice.
        DeleteStratumRow(t, row);
        QVERIFY(sameRows(t, before));
        QVERIFY(t.Rows[StratumSpareRow].Name.isEmpty());
    }

    // Only a point after the last slash starts an extension. In /d/v1.2/B-1 the point belongs to
    // the folder, so .CLM is appended and nothing is cut off.
    void clmExtension_data()
    {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("saved");
        QTest::newRow("no extension") << "/d/bor/B-1" << "/d/bor/B-1.CLM";
        QTest::newRow("other extension") << "/d/bor/B-1.txt" << "/d/bor/B-1.CLM";
        QTest::newRow("lower-case clm") << "/d/bor/B-1.clm" << "/d/bor/B-1.CLM";
        QTest::newRow("already CLM") << "/d/bor/B-1.CLM" << "/d/bor/B-1.CLM";
        QTest::newRow("point in a folder") << "/d/v1.2/B-1" << "/d/v1.2/B-1.CLM";
        QTest::newRow("point in a folder and file") << "/d/v1.2/B-1.GAN" << "/d/v1.2/B-1.CLM";
    }
    void clmExtension()
    {
        QFETCH(QString, chosen);
        QFETCH(QString, saved);
        QCOMPARE(WithClmExtension(chosen), saved);
    }

    void fileRoundTrip()
    {
        QTemporaryDir dir;
        StratumTable t = abcTable();
        t.Rows[2].Name = QStringLiteral("砂質土");
        t.Rows[4] = {0.25f, QString()};  // a depth without a name still has its place
        t.FileName = dir.filePath("B-1.CLM");
        QVERIFY(WriteStratumFile(t));

        QByteArray bytes;
        QVERIFY(ReadFileBytes(t.FileName, &bytes));
        const QList<QByteArray> lines = bytes.split('\n');
        // Splitting at 20 line feeds gives 21 parts, the last one empty. The CR stays at the end
        // of each line, which is why the expected texts below carry it.
        QCOMPARE(lines.size(), 21);  // 20 lines, each ended by CR LF
        QCOMPARE(lines.at(0), QByteArray("2.5,\"A\"\r"));
        // The bytes are compared in code page 932, so a file written in another encoding such as
        // UTF-8 fails here.
        QCOMPARE(lines.at(1), EncodeCp932(QStringLiteral("5,\"砂質土\"\r")));
        QCOMPARE(lines.at(3), QByteArray("0.25,\"\"\r"));
        QCOMPARE(lines.at(19), QByteArray("0,\"\"\r"));

        StratumTable back;
        back.FileName = t.FileName;
        // The file has 20 lines and says nothing about row 21. Reading must therefore empty the
        // spare row itself, or the stale name would show up in the comparison.
        back.Rows[21] = {99, QStringLiteral("stale")};
        QVERIFY(ReadStratumFile(back));
        QVERIFY(sameRows(back, t));

        // The file form cannot hold a quote in a name: it becomes the full-width one,
        // and the other rows read back in their places.
        t.Rows[1].Name = QStringLiteral("粘\"土,灰色");
        // The comma in this name stands between quotes and must not end the field when the line is
        // read back.
        QVERIFY(WriteStratumFile(t));
        QVERIFY(ReadStratumFile(back));
        QCOMPARE(back.Rows[1].Name, QStringLiteral("粘＂土,灰色"));
        QCOMPARE(back.Rows[2].Name, QStringLiteral("砂質土"));
    }

    void readingShortLongAndMissingFiles()
    {
        QTemporaryDir dir;
        const QString shortFile = dir.filePath("short.CLM");
        QVERIFY(WriteTextLines(shortFile, {"1.5,\"A\"", ".75,B"}));
        // Starting from a full table shows that rows the file does not reach are emptied instead
        // of keeping their former strata.
        StratumTable t = fullTable();
        t.FileName = shortFile;
        QVERIFY(ReadStratumFile(t));
        QCOMPARE(t.Rows[1].Depth, 1.5f);
        QCOMPARE(t.Rows[2].Depth, 0.75f);
        QCOMPARE(t.Rows[2].Name, QStringLiteral("B"));  // unquoted name up to the line end
        for (int r = 3; r <= StratumSpareRow; ++r)
            QVERIFY(t.Rows[r].Depth == 0 && t.Rows[r].Name.isEmpty());

        // A 21st record lands in the spare row; a 22nd has no place.
        QStringList many;
        // arg() replaces both %1 marks at once, so record 21 reads 21,"N21".
        for (int r = 1; r <= 22; ++r)
            many << QStringLiteral("%1,\"N%1\"").arg(r);
        const QString longFile = dir.filePath("long.CLM");
        QVERIFY(WriteTextLines(longFile, many));
        t.FileName = longFile;
        QVERIFY(ReadStratumFile(t));
        QCOMPARE(t.Rows[StratumSpareRow].Name, QStringLiteral("N21"));

        // A failed read must leave the rows as they were. Only the file name differs from the
        // copy, and sameRows does not look at it.
        const StratumTable before = t;
        t.FileName = dir.filePath("none.CLM");
        QVERIFY(!ReadStratumFile(t));
        QVERIFY(sameRows(t, before));
    }

    // The first line that would make the strata empty or wrong is named;
    // a file as the editor writes it, empty rows and all, has none.
    void faultyLinesAreFound_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<int>("line");
        QTest::addColumn<QString>("what");
        const QString junk = QStringLiteral("深度と地層名の行ではありません。");
        const QString order = QStringLiteral("深度が上の地層より浅いか同じです。");
        QTest::newRow("as written") << QStringList{"1.2,\"粘性土\"", "3.5,\"砂質土\"", "0,\"\"", "0,\"\""} << 0 << QString();
        QTest::newRow("blank lines and unnamed rows")
            << QStringList{"", "1.2,\"A\"", "  ", "0.5,\"\"", "2,\"B\""} << 0 << QString();
        QTest::newRow("text instead of a depth") << QStringList{"1.2,\"A\"", "GL-3m,\"B\""} << 2 << junk;
        QTest::newRow("depth without a name") << QStringList{"1.2,\"A\"", "2.5", "3,\"C\""} << 2 << junk;
        QTest::newRow("a third field") << QStringList{"1.2,\"A\",\"x\""} << 1 << junk;
        QTest::newRow("a note line") << QStringList{"1.2,\"A\"", "3,\"B\"", "地層区分表"} << 3 << junk;
        QTest::newRow("depths going up") << QStringList{"3,\"A\"", "1.5,\"B\""} << 2 << order;
        QTest::newRow("the same depth twice") << QStringList{"3,\"A\"", "0,\"\"", "3,\"B\""} << 3 << order;
    }
    void faultyLinesAreFound()
    {
        QFETCH(QStringList, lines);
        QFETCH(int, line);
        QFETCH(QString, what);
        QTemporaryDir dir;
        StratumTable t;
        t.FileName = dir.filePath("B-1.CLM");
        QVERIFY(WriteTextLines(t.FileName, lines));
        StratumFileFault fault;
        // Set to a wrong number first, so that a file without faults passes only if the read puts
        // the line back to 0.
        fault.Line = 99;
        // A faulty line does not make the read fail. The return value tells whether the file could
        // be read, and the fault is reported beside it.
        QVERIFY(ReadStratumFile(t, nullptr, &fault));
        QCOMPARE(fault.Line, line);
        QCOMPARE(fault.What, what);
        if (line > 0)
            QCOMPARE(StratumFileFaultText(t.FileName, fault), t.FileName + QStringLiteral("\n%1 行目：").arg(line) + what);
    }

    void stratumNameFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("STVITEM.TXT");
        QVERIFY(EnsureStratumNameFile(path));
        QCOMPARE(ReadStratumNames(path), DefaultStratumNames());
        QStringList lines;
        QVERIFY(ReadTextLines(path, &lines));
        QCOMPARE(lines.first(), QStringLiteral("\"粘性土\""));
        QCOMPARE(lines.size(), 10);

        // An existing file is left alone.
        QVERIFY(WriteStratumNames(path, {"X", "", "Y \"Z\""}));
        QVERIFY(EnsureStratumNameFile(path));
        QCOMPARE(ReadStratumNames(path), QStringList({"X", "Y \"Z\""}));

        // Only 20 names have a place in the list.
        QStringList many;
        for (int i = 1; i <= 25; ++i)
            many << QStringLiteral("名%1").arg(i);
        QVERIFY(WriteStratumNames(path, many));
        QCOMPARE(ReadStratumNames(path), many.mid(0, 20));
    }

    void promoteStratumName_data()
    {
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("after");
        QTest::newRow("new name goes first") << QStringList{"a", "b"} << "n" << QStringList{"n", "a", "b"};
        QTest::newRow("known name moves, no duplicate")
            << QStringList{"a", "b", "c"} << "c" << QStringList{"c", "a", "b"};
        QTest::newRow("already first") << QStringList{"a", "b"} << "a" << QStringList{"a", "b"};
        QTest::newRow("empty text") << QStringList{"a", "b"} << "" << QStringList{"a", "b"};
        QStringList twenty;
        for (int i = 1; i <= 20; ++i)
            twenty << QString::number(i);
        // The list is full at 20, so a new first name leaves room for the former entries 1 to 19
        // only.
        QStringList pushed = QStringList{"new"} + twenty.mid(0, 19);
        QTest::newRow("new name drops the 20th") << twenty << "new" << pushed;
        // A name already in the list is moved, not added. The length stays 20 and nothing falls
        // off the end.
        QStringList moved = twenty;
        moved.move(19, 0);
        QTest::newRow("known 20th keeps all 20") << twenty << "20" << moved;
    }
    void promoteStratumName()
    {
        QFETCH(QStringList, before);
        QFETCH(QString, name);
        QFETCH(QStringList, after);
        // The list is changed in place, so the fetched copy called before holds the result
        // afterwards.
        PromoteStratumName(before, name);
        QCOMPARE(before, after);
    }
    void promoteAnEntryOfTheListItself()
    {
        // The name handed in may be the list's own entry, which the move destroys.
        QStringList names{"a", "b", "c"};
        // last() on a list that is not const returns a reference to the entry itself, not a copy.
        PromoteStratumName(names, names.last());
        QCOMPARE(names, (QStringList{"c", "a", "b"}));
    }
};

// Only a QCoreApplication is created, so these tests need no display and must not use widgets.
QTEST_GUILESS_MAIN(TstStratum)
#include "tst_stratum.moc"
