/*
 * Pins the shared texts, conversion factors and axis steps from record/tables.h to literal
 * expected values. The text and axis checks are data-driven: a _data function adds rows, and Qt
 * Test runs the function of the same name once for each row. The table functions for the texts are
 * called while the rows are built, so those rows carry finished results and the test body only
 * compares two strings. The tests share no state and can run in any order.
 */
#include <QtTest>
#include "record/tables.h"

// The shared texts are printed and shown as they stand: one wrong character
// (a half-width "ﾄﾝ" turned full-width, "㍑" spelt out) is a visible fault.
class TstTables : public QObject {
    Q_OBJECT
private slots:
    void texts_data()
    {
        QTest::addColumn<QString>("actual");
        QTest::addColumn<QString>("expected");
        QTest::newRow("cc") << QuantityUnitName(0) << QStringLiteral("cc");
        QTest::newRow("litre") << QuantityUnitName(1) << QString::fromUtf16(u"\u3351");
        // The expected text is given by code points, U+FF84 and U+FF9D, so the half-width forms
        // cannot be mistaken for full-width ones when this line is edited.
        QTest::newRow("m3") << QuantityUnitName(2) << QString::fromUtf16(u"\uFF84\uFF9D");
        QTest::newRow("seconds") << TimeUnitName(0) << QStringLiteral("秒");
        QTest::newRow("minutes") << TimeUnitName(1) << QStringLiteral("分");
        QTest::newRow("names 0 0") << TimeUnitNames(0, 0) << QStringLiteral("秒");
        QTest::newRow("names 0 1") << TimeUnitNames(0, 1) << QStringLiteral("分");
        QTest::newRow("names 1 0") << TimeUnitNames(1, 0) << QStringLiteral("sec");
        QTest::newRow("names 1 1") << TimeUnitNames(1, 1) << QStringLiteral("min");
        QTest::newRow("names 2 0") << TimeUnitNames(2, 0) << QStringLiteral("cc/sec");
        QTest::newRow("names 2 1") << TimeUnitNames(2, 1) << QStringLiteral("l/min");
        const char *grid[] = {"0.0", "0.0", "0.0", "0.000", "0.00"};
        for (int i = 0; i < 5; ++i)
            QTest::addRow("grid %d", i) << GridFormats(i) << QString::fromLatin1(grid[i]);
        const char *dec[] = {"0", "0.0", "0.00", "0.000", "0.0000", "0.00000", "0.000000",
                             "0.0000000", "0.00000000", "0E-00", "0.0E-00", "0.00E-00"};
        // Up to index 8 the text has i decimals; from 9 the exponent form starts again, so 11
        // gives 11 - 9 = 2 decimals. The loop follows DecimalFormatCount, so dec needs a text for
        // each index below it.
        for (int i = 0; i < DecimalFormatCount; ++i)
            QTest::addRow("decimal %d", i) << DecimalFormats(i) << QString::fromLatin1(dec[i]);
        QTest::newRow("pumping") << MethodNames(0) << QStringLiteral("揚水法");
        QTest::newRow("injection") << MethodNames(1) << QStringLiteral("注水法");
        // The second argument picks the kind of text. For kind 0 both first indexes must give the
        // same text, full-width space included.
        QTest::newRow("title 0 0") << SheetTitles(0, 0) << QStringLiteral("ＪＧＳ　１３１４");
        QTest::newRow("title 1 0") << SheetTitles(1, 0) << QStringLiteral("ＪＧＳ　１３１４");
        QTest::newRow("title 0 1") << SheetTitles(0, 1) << QStringLiteral("単孔を利用した透水試験(定常法)");
        QTest::newRow("title 1 1") << SheetTitles(1, 1) << QStringLiteral("ボーリング孔を利用した透水試験(定常法)");
        QTest::newRow("aquifer 0") << SheetTitles(0, 2) << QStringLiteral("被　圧");
        QTest::newRow("aquifer 1") << SheetTitles(1, 2) << QStringLiteral("不　圧");
    }
    void texts()
    {
        QFETCH(QString, actual);
        QFETCH(QString, expected);
        QCOMPARE(actual, expected);
    }

    void factors()
    {
        // In each row the second factor is 60 times the first, as 0.001 and 0.06 show. QCOMPARE
        // allows doubles a tiny relative difference, so rounding in the last digits does not
        // matter.
        const double v[3][2] = {{1e-6, 6e-5}, {0.001, 0.06}, {1, 60}};
        for (int q = 0; q < 3; ++q)
            for (int t = 0; t < 2; ++t)
                QCOMPARE(VolumeFactors[q][t], v[q][t]);
        QCOMPARE(ShapeConstant[0], 4.0);
        QCOMPARE(ShapeConstant[1], 2.0);
    }

    // One full row of each column, read from the printed tables.
    void levelAxisColumns_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::addColumn<QList<float>>("values");
        QTest::newRow("D 1995 row 8") << 8 << 0 << QList<float>{8, 14, 12, 10, 8, 8, 8, 8, 8, 8, 8};
        QTest::newRow("F 1995 row 7") << 7 << 1 << QList<float>{0, 1, 1, 8, 6, 8, 8, 8, 8, 8, 8};
        QTest::newRow("N 1995 row 5") << 5 << 2 << QList<float>{4, 8, 8, 4, 4, 8, 8, 8, 4, 4, 4};
        QTest::newRow("D 2003 row 9") << 9 << 3 << QList<float>{10, 9, 14, 14, 10, 10, 10, 10, 10, 10, 10};
        QTest::newRow("F 2003 row 2") << 2 << 4 << QList<float>{0, 1, 1, 2, 2, 2, 2, 2, 2.5, 2.5, 2.5};
        QTest::newRow("N 2003 row 4") << 4 << 5 << QList<float>{5, 5, 5, 5, 5, 5, 5, 10, 10, 10, 10};
        QTest::newRow("D 1995 row 2") << 2 << 0 << QList<float>{2, 3.5, 3.5, 3, 3, 3, 2, 2, 2, 2, 2};
        QTest::newRow("N 2003 row 10") << 10 << 5 << QList<float>{5, 10, 10, 10, 5, 5, 5, 5, 5, 5, 5};
    }
    // Each list must hold 11 values, one for each w from 0 to 10. For row 2 of column 4, w = 7
    // must give 2 and w = 8 must give 2.5.
    void levelAxisColumns()
    {
        QFETCH(int, row);
        QFETCH(int, column);
        QFETCH(QList<float>, values);
        for (int w = 0; w <= 10; ++w)
            QCOMPARE(LevelAxisTable(row, column, w), values[w]);
    }
};

QTEST_GUILESS_MAIN(TstTables)
#include "tst_tables.moc"
