/*
 * Exercises the settings code from three sides: reading and writing "key=value" lines, falling
 * back from unusable values, and moving options into StagedOptions and back. The cases that read a
 * file call InitSettings first, because the reader replaces only what the file supplies; a field
 * that still holds its default therefore shows that a line was ignored. Each file lives in a
 * QTemporaryDir local to its test, so no case depends on another's file or on the order of the
 * tests.
 */
#include <QtTest>
#include <QTemporaryDir>
#include "record/cp932.h"
#include "record/settings.h"

namespace {
// The QFile closes when the function returns, so the content is on disk before the caller reads
// it. The path comes back even if the open fails; ReadSettingsFile accepts a missing file, so such
// a failure would surface only as wrong values later in the test.
QString writeIni(const QTemporaryDir &dir, const QByteArray &content)
{
    const QString path = dir.filePath("CSTSET.INI");
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(content);
    return path;
}
}  // namespace

class TstSettings : public QObject {
    Q_OBJECT
private slots:
    void startupDefaults()
    {
        AppSettings s;
        // Both fields start away from their defaults, so the comparisons show that InitSettings
        // really assigns them.
        s.MaxData = 7;
        s.SheetVersion = 1;
        InitSettings(s);
        QCOMPARE(int(s.MaxData), 100);
        QCOMPARE(int(s.SheetVersion), 0);
        QCOMPARE(int(s.QuantityUnit), 2);
        QCOMPARE(int(s.KExponent), 1);
        QCOMPARE(s.WakuWidth2, 4.0f);
    }

    void missingFileKeepsDefaults()
    {
        QTemporaryDir dir;
        AppSettings s;
        InitSettings(s);
        // A missing file is no failure: the call returns true and leaves the settings as they
        // were.
        QVERIFY(ReadSettingsFile(s, dir.filePath("CSTSET.INI")));
        QCOMPARE(int(s.MaxData), 100);
    }

    void reading()
    {
        QTemporaryDir dir;
        // The order of the lines matters. "maxdata=7" after "MaxData=250" shows that keys are
        // case-sensitive, "no equals sign" that a malformed line is skipped without ending the
        // read, and the empty line that everything after it is ignored.
        const QString path = writeIni(dir,
            "MaxData=250\r\nGraphMarkSize=3.5\r\nGraphColor=2.5\r\nGraphLineWid=3.5\r\n"
            "maxdata=7\r\nno equals sign\r\nApliPSize=9\r\nApliPrinter=PDF=x\r\n"
            "SheetVersion=1\r\nQLineCol=3\r\nQLineCol=4\r\nWakuWidth1=2.7abc\r\n"
            "\r\nQuantityUnit=0\r\n");
        AppSettings s;
        InitSettings(s);
        QVERIFY(ReadSettingsFile(s, path));
        QCOMPARE(int(s.MaxData), 250);
        QCOMPARE(s.GraphMarkSize, 3.5f);     // taken as it stands
        // 2.5 must give 2 and 3.5 must give 4. Rounding halves up would give 3 for the first, and
        // cutting off the fraction would give 3 for the second.
        QCOMPARE(int(s.GraphColor), 2);       // halves to even
        QCOMPARE(int(s.GraphLineWid), 4);
        QCOMPARE(int(s.ApliPSize), 9);
        QCOMPARE(s.ApliPrinter, QStringLiteral("PDF"));  // up to a second "="
        QCOMPARE(int(s.SheetVersion), 1);
        QCOMPARE(int(s.QLineCol), 4);         // the last value wins
        // The number at the start of "2.7abc" counts and the text behind it is dropped.
        QCOMPARE(s.WakuWidth1, 2.7f);
        QCOMPARE(int(s.QuantityUnit), 2);     // after the empty line: ignored
    }

    void onlyFiftyOneLines()
    {
        QTemporaryDir dir;
        QByteArray content;
        for (int i = 0; i < 51; ++i)
            content += "x=1\r\n";
        content += "MaxData=300\r\n";
        AppSettings s;
        InitSettings(s);
        QVERIFY(ReadSettingsFile(s, writeIni(dir, content)));
        QCOMPARE(int(s.MaxData), 100);
    }

    void unusableValuesFallBack()
    {
        QTemporaryDir dir;
        AppSettings s;
        InitSettings(s);
        QVERIFY(ReadSettingsFile(s, writeIni(dir, "MaxData=0\r\nGraphColor=99\r\nTimeUnit=5\r\n")));
        // A value outside the allowed range does not stop the read; the field takes its default
        // instead, here 100, 9 and 0.
        QCOMPARE(int(s.MaxData), 100);
        QCOMPARE(int(s.GraphColor), 9);
        QCOMPARE(int(s.TimeUnit), 0);
        // Beyond every whole number: out of range, not wrapped into it.
        QVERIFY(ReadSettingsFile(s, writeIni(dir, "MaxData=1e19\r\nQLineWid=-1e30\r\n")));
        QCOMPARE(int(s.MaxData), 100);
        // This field is held at the lowest 16-bit number instead of returning to its default of 5,
        // so the treatment of out-of-range values differs from key to key.
        QCOMPARE(int(s.QLineWid), -32768);
    }

    void writing_data()
    {
        QTest::addColumn<bool>("own");
        QTest::addColumn<int>("lines");
        // Four of the 18 lines are the Apli entries, which are left out when the system's printer
        // is used: 18 - 4 = 14.
        QTest::newRow("own printer choice") << true << 18;
        QTest::newRow("system printer choice") << false << 14;
    }
    void writing()
    {
        QFETCH(bool, own);
        AppSettings s;
        InitSettings(s);
        s.OwnPrinterChoice = own;
        s.GraphMarkSize = 3.5f;
        // Writing rounds halves up, so 4.5 becomes "5" and the 3.5 above becomes "4". Reading
        // rounds 2.5 down to 2, so the two directions must not be assumed to share one rounding
        // rule.
        s.WakuWidth1 = 4.5f;
        s.ApliPrinter = QStringLiteral("事務所のプリンタ");
        QTemporaryDir dir;
        const QString path = dir.filePath("CSTSET.INI");
        QVERIFY(WriteSettingsFile(s, path));
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        QVERIFY(bytes.endsWith("\r\n"));
        // The text ends in CR LF, which would otherwise add an empty last element to the list and
        // to the count.
        const QStringList lines = DecodeCp932(bytes).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        QTEST(int(lines.size()), "lines");
        QStringList expected{QStringLiteral("MaxData=100"), QStringLiteral("WakuWidth1=5"),
                             QStringLiteral("WakuWidth2=4"), QStringLiteral("GraphColor=9"),
                             QStringLiteral("GraphLineWid=4"), QStringLiteral("GraphLineCol=12"),
                             QStringLiteral("GraphMarkSize=4"), QStringLiteral("QLineWid=5"),
                             QStringLiteral("QLineCol=1"), QStringLiteral("k-Exponent=1"),
                             QStringLiteral("SheetVersion=0"), QStringLiteral("UnitConversion=0"),
                             QStringLiteral("TimeUnit=0"), QStringLiteral("QuantityUnit=2")};
        if (own)
            expected << QStringLiteral("ApliPrinter=事務所のプリンタ") << QStringLiteral("ApliPSize=9")
                     << QStringLiteral("ApliPBin=0") << QStringLiteral("ApliPOrient=1");
        QCOMPARE(lines, expected);
    }

    void stagingApplies()
    {
        AppSettings s;
        InitSettings(s);
        StagedOptions o = StageOptions(s);
        o.MaxData = 300;
        o.WakuWidth1 = 3;
        ApplySettings(s, o);
        QCOMPARE(int(s.MaxData), 300);
        QCOMPARE(s.WakuWidth1, 3.0f);
        // Resetting the staged copy after it was applied must not reach the live settings: they
        // keep 300 until ApplySettings is called again.
        SetDefaultSettings(o);
        QCOMPARE(int(o.MaxData), 100);
        QCOMPARE(int(s.MaxData), 300);
    }

    // Every edited option goes to the staged copy and back to the same live
    // value (the widths as the whole numbers they are edited as); the
    // options the window does not edit stay.
    void everyEditedOptionRoundTrips()
    {
        AppSettings s;
        // No two of the values set here are equal, so a pair of fields swapped on the way out or
        // back would show.
        s.MaxData = 250;
        s.UnitConversion = 1;
        s.WakuWidth1 = 2.5f;  // halves to even
        s.WakuWidth2 = 5.6f;
        s.GraphColor = 3;
        s.GraphLineWid = 7;
        s.GraphLineCol = 14;
        s.GraphMarkSize = 3.25f;
        s.QLineWid = 8;
        s.QLineCol = 15;
        const StagedOptions o = StageOptions(s);
        QCOMPARE(int(o.WakuWidth1), 2);
        QCOMPARE(int(o.WakuWidth2), 6);

        AppSettings back;
        // These three are set before ApplySettings runs, so that an overwrite by the staged copy
        // would be noticed.
        back.SheetVersion = 1;
        back.KExponent = 0;
        back.ApliPrinter = QStringLiteral("事務所のプリンタ");
        ApplySettings(back, o);
        QCOMPARE(int(back.MaxData), 250);
        QCOMPARE(int(back.UnitConversion), 1);
        QCOMPARE(back.WakuWidth1, 2.0f);
        QCOMPARE(back.WakuWidth2, 6.0f);
        QCOMPARE(int(back.GraphColor), 3);
        QCOMPARE(int(back.GraphLineWid), 7);
        QCOMPARE(int(back.GraphLineCol), 14);
        QCOMPARE(back.GraphMarkSize, 3.25f);
        QCOMPARE(int(back.QLineWid), 8);
        QCOMPARE(int(back.QLineCol), 15);
        QCOMPARE(int(back.SheetVersion), 1);
        QCOMPARE(int(back.KExponent), 0);
        QCOMPARE(back.ApliPrinter, QStringLiteral("事務所のプリンタ"));
    }
};

QTEST_GUILESS_MAIN(TstSettings)
#include "tst_settings.moc"
