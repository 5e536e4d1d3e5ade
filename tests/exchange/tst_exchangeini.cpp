// "CSTEXCH.INI": the stored exchange items and the defaults they override.
#include <QtTest>
#include "record/cp932.h"
#include "record/exchangeinfo.h"
#include "record/textfile.h"

namespace {
// The tests start from this state: the two names given here become slots 0 and 15, and
// ClearExchangeInfo supplies the rest.
ExchangeInfo cleared()
{
    ExchangeInfo info;
    ClearExchangeInfo(info, QStringLiteral("地盤調査株式会社"), QStringLiteral("B-1（GL 12.5m）"));
    return info;
}
}  // namespace

class TstExchangeIni : public QObject {
    Q_OBJECT
private slots:
    void clearedState();
    void roundTripKeepsEveryLineInItsPlace();
    void missingFileChangesNothing();
    void shortOrUnmatchedFiles_data();
    void shortOrUnmatchedFiles();
    void lineBreakInAValueCannotShiftTheFields();

private:
    // QtTest runs the tests on one object, so they share this folder and CSTEXCH.INI stays behind
    // after a test. The test for a missing file therefore asks for NONE.INI, a name nothing here
    // writes.
    QTemporaryDir m_dir;
    QString iniPath() const { return m_dir.filePath(QStringLiteral("CSTEXCH.INI")); }
};

void TstExchangeIni::clearedState()
{
    ExchangeInfo info = cleared();
    QCOMPARE(info.Hyodai[0], QStringLiteral("地盤調査株式会社"));
    QCOMPARE(info.Hyodai[15], QStringLiteral("B-1（GL 12.5m）"));
    for (int i = 1; i < 15; ++i)
        QVERIFY2(info.Hyodai[i].isEmpty(), qPrintable(QString::number(i)));
    QCOMPARE(info.Code[0], QStringLiteral("02 地形図読み取り"));
    QCOMPARE(info.Code[1], QStringLiteral("1 1/10秒まで"));
    QCOMPARE(info.Code[2], QStringLiteral("0 旧測地系"));
}

void TstExchangeIni::roundTripKeepsEveryLineInItsPlace()
{
    ExchangeInfo info = cleared();
    // A different value in each slot makes a shift by even one line show up as a mismatch after
    // reading back.
    for (int i = 0; i < 15; ++i)
        info.Hyodai[i] = QStringLiteral("値%1").arg(i);
    // A reader that split at commas would cut this value, and one that trimmed its lines would
    // lose the blanks in front of the next one.
    info.Hyodai[9] = QStringLiteral("1,000分の1地形図を0.1mm単位で読み取り");
    info.Hyodai[2] = QStringLiteral("  先頭に空白");
    info.Hyodai[11] = QString();  // an empty X stays empty, no zero is put in
    info.Hyodai[12] = QStringLiteral("123.456");
    info.Hyodai[15] = QStringLiteral("編集した地点名");
    info.Code[0] = QStringLiteral("09 その他の方法・不明");
    info.Code[1] = QStringLiteral("3 1/1,000秒まで");
    info.Code[2] = QStringLiteral("1 新測地系");
    QVERIFY(WriteExchangeIni(info, iniPath()));

    QByteArray bytes;
    QVERIFY(ReadFileBytes(iniPath(), &bytes));
    // Fifteen fields and three codes make 18 lines. Equal counts of CRLF and LF mean that no line
    // ends in a bare LF.
    QCOMPARE(bytes.count("\r\n"), 18);
    QCOMPARE(bytes.count('\n'), 18);
    QVERIFY(bytes.endsWith("\r\n"));
    const QStringList lines = DecodeCp932(bytes).split(QStringLiteral("\r\n"));
    QCOMPARE(lines.at(9), QStringLiteral("1,000分の1地形図を0.1mm単位で読み取り"));
    QCOMPARE(lines.at(11), QString());
    // The codes follow the fields, so Code[1] stands at 15 + 1 = 16.
    QCOMPARE(lines.at(16), QStringLiteral("3 1/1,000秒まで"));
    QVERIFY(!DecodeCp932(bytes).contains(QStringLiteral("編集した地点名")));

    ExchangeInfo back = cleared();
    QVERIFY(ReadExchangeIni(back, iniPath()));
    for (int i = 0; i < 15; ++i)
        QCOMPARE(back.Hyodai[i], info.Hyodai[i]);
    QCOMPARE(back.Hyodai[15], QStringLiteral("B-1（GL 12.5m）"));  // the site name is never stored
    for (int i = 0; i < 3; ++i)
        QCOMPARE(back.Code[i], info.Code[i]);
}

void TstExchangeIni::missingFileChangesNothing()
{
    ExchangeInfo info = cleared();
    // A value other than the default shows that a failed read does not reset the structure first.
    info.Hyodai[4] = QStringLiteral("41");
    QVERIFY(!ReadExchangeIni(info, m_dir.filePath(QStringLiteral("NONE.INI"))));
    QCOMPARE(info.Hyodai[4], QStringLiteral("41"));
    QCOMPARE(info.Hyodai[0], QStringLiteral("地盤調査株式会社"));
}

void TstExchangeIni::shortOrUnmatchedFiles_data()
{
    QTest::addColumn<QStringList>("file");
    QTest::addColumn<QStringList>("hyodai");  // fields 0..14 after reading over the cleared state
    QTest::addColumn<QStringList>("codes");

    const QString org = QStringLiteral("地盤調査株式会社");
    const QStringList defaults = {"02 地形図読み取り", "1 1/10秒まで", "0 旧測地系"};
    QStringList fifteen;
    for (int i = 0; i < 15; ++i)
        fifteen << QStringLiteral("v%1").arg(i);
    QStringList emptyFields(15);
    emptyFields[0] = org;

    QTest::newRow("empty file") << QStringList{} << emptyFields << defaults;
    {
        QStringList h = emptyFields;
        h[0] = "他社";
        h[1] = "発注者";
        QTest::newRow("two lines") << QStringList{"他社", "発注者"} << h << defaults;
    }
    QTest::newRow("fifteen lines, no codes") << fifteen << fifteen << defaults;
    QTest::newRow("sixteen lines") << (fifteen + QStringList{"03 単独測位GPS"}) << fifteen
                                   << QStringList{"03 単独測位GPS", "1 1/10秒まで", "0 旧測地系"};
    // Wording alone finds nothing: "新測地系" without its number leaves the default "0 旧測地系".
    QTest::newRow("codes that match no entry keep the defaults")
        << (fifteen + QStringList{"05 航空写真", "", "新測地系"}) << fifteen << defaults;
    // The number in front picks the entry: "3 1/1000秒" lacks the comma and the ending, yet gives
    // "3 1/1,000秒まで", and the blank before "1 新" does no harm.
    QTest::newRow("a bare or altered code finds its entry")
        << (fifteen + QStringList{"03", "3 1/1000秒", " 1 新"}) << fifteen
        << QStringList{"03 単独測位GPS", "3 1/1,000秒まで", "1 新測地系"};
    QTest::newRow("lines after the eighteenth are ignored")
        << (fifteen + QStringList{"01 測量（GPS測量含む）", "0 整数部まで", "1 新測地系", "余分な行"}) << fifteen
        << QStringList{"01 測量（GPS測量含む）", "0 整数部まで", "1 新測地系"};
}

void TstExchangeIni::shortOrUnmatchedFiles()
{
    QFETCH(QStringList, file);
    QFETCH(QStringList, hyodai);
    QFETCH(QStringList, codes);

    QVERIFY(WriteTextLines(iniPath(), file));
    ExchangeInfo info = cleared();
    // Reading succeeds even for the empty file, unlike for a missing one. Slots without a line
    // keep what cleared() gave them.
    QVERIFY(ReadExchangeIni(info, iniPath()));
    for (int i = 0; i < 15; ++i)
        QCOMPARE(info.Hyodai[i], hyodai.at(i));
    QCOMPARE(info.Hyodai[15], QStringLiteral("B-1（GL 12.5m）"));
    for (int i = 0; i < 3; ++i)
        QCOMPARE(info.Code[i], codes.at(i));
}

void TstExchangeIni::lineBreakInAValueCannotShiftTheFields()
{
    ExchangeInfo info = cleared();
    // The break has to become one blank, because a value's line number is its slot. Written as it
    // is, "二行目" would be read into slot 2 and "FOLDER" into slot 3.
    info.Hyodai[1] = QStringLiteral("一行目\r\n二行目");
    info.Hyodai[2] = QStringLiteral("FOLDER");
    QVERIFY(WriteExchangeIni(info, iniPath()));
    ExchangeInfo back = cleared();
    QVERIFY(ReadExchangeIni(back, iniPath()));
    QCOMPARE(back.Hyodai[1], QStringLiteral("一行目 二行目"));
    QCOMPARE(back.Hyodai[2], QStringLiteral("FOLDER"));
    // With one line too many, the text of Code[1] would be read as Code[2].
    QCOMPARE(back.Code[2], QStringLiteral("0 旧測地系"));
}

// No widgets are used here, so a QCoreApplication is enough.
QTEST_GUILESS_MAIN(TstExchangeIni)
#include "tst_exchangeini.moc"
