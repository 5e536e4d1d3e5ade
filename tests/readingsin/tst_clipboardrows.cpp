/*
 * Checks how pasted spreadsheet text becomes rows of cells, how a cell is read as a number, and
 * how values are written back as text. The table-driven tests take their cases from the _data slot
 * of the same name. The last two tests join the steps: head rows are counted on split rows, and
 * numbers written as text must read back as the same values.
 */
#include <QtTest>
#include "readingsin/clipboardrows.h"

using Rows = QList<QStringList>;
// The test table stores its values by metatype, so the row type has to be known to it.
Q_DECLARE_METATYPE(Rows)

class TstClipboardRows : public QObject {
    Q_OBJECT
private slots:
    void rows_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<Rows>("rows");
        QTest::newRow("spreadsheet copy, CR LF and a last line end")
            << "0\t10\t-1.5\r\n60\t10\t-1.8\r\n" << Rows{{"0", "10", "-1.5"}, {"60", "10", "-1.8"}};
        QTest::newRow("trailing empty lines") << "1\t2\r\n\r\n\r\n" << Rows{{"1", "2"}};
        QTest::newRow("LF only") << "1\t2\n3\t4" << Rows{{"1", "2"}, {"3", "4"}};
        QTest::newRow("comma without tabs") << "0,10,-1.5\r\n60,10,-1.8" << Rows{{"0", "10", "-1.5"}, {"60", "10", "-1.8"}};
        // One tab anywhere makes tab the separator, so the decimal comma in "1,5" stays in its
        // cell.
        QTest::newRow("tab wins over a comma in a cell") << "1,5\tx\r\n" << Rows{{"1,5", "x"}};
        // Dropping the empty cell would move -1.8 into the second column.
        QTest::newRow("empty cells kept in place") << "60\t\t-1.8\r\n" << Rows{{"60", "", "-1.8"}};
        QTest::newRow("quoted cell with separator") << "\"a,b\",2\r\n" << Rows{{"a,b", "2"}};
        QTest::newRow("quoted cell with a quote") << "\"say \"\"hi\"\"\"\t1" << Rows{{"say \"hi\"", "1"}};
        QTest::newRow("blanks around cells") << " 1 \t 2 " << Rows{{"1", "2"}};
        // Empty text gives no rows, not one row with an empty cell.
        QTest::newRow("nothing") << "" << Rows{};
    }
    void rows()
    {
        QFETCH(QString, text);
        QFETCH(Rows, rows);
        QCOMPARE(ClipboardRows(text), rows);
    }

    void cells_data()
    {
        QTest::addColumn<QString>("cell");
        QTest::addColumn<bool>("isNumber");
        QTest::addColumn<float>("value");
        QTest::newRow("plain") << "12.5" << true << 12.5f;
        QTest::newRow("negative") << "-1.800" << true << -1.8f;
        QTest::newRow("exponent") << "1.5E-3" << true << 1.5e-3f;
        QTest::newRow("full-width digits") << "１２０" << true << 120.0f;
        QTest::newRow("full-width sign and point") << "－１．５" << true << -1.5f;
        QTest::newRow("head text") << "経過時間(秒)" << false << 0.0f;
        // The two functions differ here: the text is no number, yet CellNumber returns the 12 it
        // starts with. Callers that must refuse such text have to ask CellIsNumber.
        QTest::newRow("leading number as typed") << "12abc" << false << 12.0f;
        QTest::newRow("empty") << "" << false << 0.0f;
    }
    void cells()
    {
        QFETCH(QString, cell);
        QFETCH(bool, isNumber);
        QFETCH(float, value);
        QCOMPARE(CellIsNumber(cell), isNumber);
        QCOMPARE(CellNumber(cell), value);
    }

    void blocksAndHeads()
    {
        QVERIFY(!IsCellBlock("12.5"));
        // The line end alone does not make a block; it takes a second cell, beside or below.
        QVERIFY(!IsCellBlock("12.5\r\n"));  // one cell as a spreadsheet copies it
        QVERIFY(IsCellBlock("1\t2"));
        QVERIFY(IsCellBlock("1\r\n2\r\n"));
        QCOMPARE(HeadRowCount(ClipboardRows("経過時間\t水位\r\n(秒)\t(m)\r\n0\t-1.5\r\n")), 2);
        QCOMPARE(HeadRowCount(ClipboardRows("0\t-1.5\r\n")), 0);
    }

    void copiedCellsReadBack()
    {
        // One third and 2.7115e-6 show whether CellText writes enough digits.
        for (float v : {600.0f, -1.5f, 0.1f, 1.0f / 3.0f, 2.7115e-6f, 0.0f}) {
            const QString t = CellText(v);
            QVERIFY2(CellIsNumber(t), qPrintable(t));
            QCOMPARE(CellNumber(t), v);
        }
        QCOMPARE(CellText(600.0f), QStringLiteral("600"));
        // The last row gets a line end too, which ClipboardRows does not take for another row.
        QCOMPARE(JoinClipboardRows({{"a", "b"}, {"1", "2"}}), QStringLiteral("a\tb\r\n1\t2\r\n"));
    }
};

QTEST_GUILESS_MAIN(TstClipboardRows)
#include "tst_clipboardrows.moc"
