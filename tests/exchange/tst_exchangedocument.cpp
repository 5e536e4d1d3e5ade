// The XML exchange file: its lines, values, encoding and the writing of it.
#include <QtTest>
#include "support_fixture.h"
#include "record/cp932.h"
#include "record/exchangeinfo.h"
#include "record/numfmt.h"
#include "record/textfile.h"

// A typical test changes a copy of the fixture, has BuildExchangeDocument make the lines, turns
// them into bytes or a file, and reads those back with a parser. The record is kept in a variable
// because the build also updates it: ReadingCount, FlowQ0 and KText are read from it afterwards. A
// slot ending in _data supplies the rows for the slot of the same name.
class TstExchangeDocument : public QObject {
    Q_OBJECT
private slots:
    void fixtureMatchesExpectedFileByteForByte();
    void optionalLines_data();
    void optionalLines();
    void readingsAreConvertedToSecondsAndCubicMetres_data();
    void readingsAreConvertedToSecondsAndCubicMetres();
    void steadyFlowIsTheRecordsQ0_data();
    void steadyFlowIsTheRecordsQ0();
    void oneBlockPerReadingInOrder();
    void newRecordGivesOneZeroBlock();
    void markupCharactersBecomeEntities();
    void charactersOutsideCodePage932AreKept_data();
    void charactersOutsideCodePage932AreKept();
    void extensionCharactersBecomeReferences_data();
    void extensionCharactersBecomeReferences();
    void everyCharacterFitsTheDeclaration();
    void randomTextsParseUnderTheirDeclaration();
    void codeListsGiveTheirCodes();
    void emptyFieldsGiveEmptyElements();
    void writeReplacesAnExistingFile();
    void failedWriteKeepsThePreviousFile();
};

void TstExchangeDocument::fixtureMatchesExpectedFileByteForByte()
{
    TestRecord rec = FixtureRecord();
    const QByteArray bytes = ExchangeDocumentBytes(BuildExchangeDocument(rec, FixtureSettings(), FixtureInfo()));

    QFile f(QStringLiteral(MELKO_TEST_DATA "/fixture3.xml"));
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray expected = f.readAll();

    const QStringList got = DocumentLinesOf(bytes);
    const QStringList want = DocumentLinesOf(expected);
    // Going line by line first makes a failure show the one line that differs. Stopping at the
    // shorter list keeps the index in range; the sizes are compared afterwards.
    for (int i = 0; i < qMin(got.size(), want.size()); ++i)
        QCOMPARE(got.at(i), want.at(i));
    QCOMPARE(got.size(), want.size());
    // The decoded lines can agree while the bytes do not, for instance in the final line end, so
    // the bytes have the last word.
    QCOMPARE(bytes, expected);
    QVERIFY(!bytes.startsWith("\xEF\xBB\xBF"));
    QVERIFY(bytes.endsWith(EncodeCp932(QStringLiteral("</単孔を利用した透水試験データシート情報>\r\n"))));
    QCOMPARE(ParseExchangeDocument(bytes), QString());
}

void TstExchangeDocument::optionalLines_data()
{
    QTest::addColumn<QString>("x");
    QTest::addColumn<QString>("y");
    QTest::addColumn<QString>("dl");
    QTest::addColumn<QString>("sketch");
    QTest::addColumn<QString>("remarks");
    QTest::addColumn<QStringList>("between");  // the lines between 標高 and 上端深度
    QTest::addColumn<int>("lineCount");

    // 80 lines with three readings make 92; each dropped line counts once.
    const QString start = QStringLiteral("      <ローカル座標>");
    const QString end = QStringLiteral("      </ローカル座標>");
    QTest::newRow("all present") << "1.000" << "2.000" << "3.00" << "S.JPG" << "備考"
        << QStringList{start, "        <座標定義>X</座標定義>", "        <座標>1.000</座標>",
                       "        <座標定義>Y</座標定義>", "        <座標>2.000</座標>",
                       "        <座標定義>D.L.</座標定義>", "        <座標>3.00</座標>", end}
        << 92;
    // Without coordinates the enclosing pair goes as well: 2 lines and 3 times 2 lines, so 92 - 8
    // = 84.
    QTest::newRow("no local coordinates") << "" << "" << "" << "S.JPG" << "備考" << QStringList{} << 84;
    // One coordinate brings back the enclosing pair and its own two lines: 84 + 4 = 88.
    QTest::newRow("only Y") << "" << "2.000" << "" << "S.JPG" << "備考"
        << QStringList{start, "        <座標定義>Y</座標定義>", "        <座標>2.000</座標>", end} << 88;
    QTest::newRow("only DL") << "" << "" << "0.50" << "S.JPG" << "備考"
        << QStringList{start, "        <座標定義>D.L.</座標定義>", "        <座標>0.50</座標>", end} << 88;
    // Only an empty string drops a coordinate. A single blank is written as it stands.
    QTest::newRow("a blank counts as written") << " " << "" << "" << "S.JPG" << "備考"
        << QStringList{start, "        <座標定義>X</座標定義>", "        <座標> </座標>", end} << 88;
    QTest::newRow("no sketch file") << "" << "" << "" << "" << "備考" << QStringList{} << 83;
    QTest::newRow("no remarks") << "" << "" << "" << "S.JPG" << "" << QStringList{} << 83;
    // Sketch and remarks take one line each: 84 - 2 = 82.
    QTest::newRow("neither") << "" << "" << "" << "" << "" << QStringList{} << 82;
}

void TstExchangeDocument::optionalLines()
{
    QFETCH(QString, x);
    QFETCH(QString, y);
    QFETCH(QString, dl);
    QFETCH(QString, sketch);
    QFETCH(QString, remarks);
    QFETCH(QStringList, between);
    QFETCH(int, lineCount);

    TestRecord rec = FixtureRecord();
    rec.Remarks = remarks;
    ExchangeInfo info = FixtureInfo();
    info.Hyodai[11] = x;
    info.Hyodai[12] = y;
    info.Hyodai[13] = dl;
    info.Hyodai[14] = sketch;
    const QStringList lines = BuildExchangeDocument(rec, FixtureSettings(), info);

    const int elevation = lines.indexOf(QStringLiteral("      <標高>12.50</標高>"));
    const int top = lines.indexOf(QStringLiteral("      <上端深度>5.00</上端深度>"));
    QVERIFY(elevation > 0);
    // The two lines found above fence in the coordinates. When they are neighbours the length is 0
    // and the list is empty, as the rows without coordinates expect.
    QCOMPARE(lines.mid(elevation + 1, top - elevation - 1), between);

    const QString sketchLine = QStringLiteral("      <定常試験_試験方法スケッチ>%1</定常試験_試験方法スケッチ>").arg(sketch);
    // With an empty name this line would be an empty element, and that must be absent too: the
    // sketch is left out altogether, unlike the fields in emptyFieldsGiveEmptyElements.
    QCOMPARE(lines.contains(sketchLine), !sketch.isEmpty());
    QCOMPARE(lines.filter(QStringLiteral("試験方法スケッチ")).size(), sketch.isEmpty() ? 0 : 1);
    QCOMPARE(lines.filter(QStringLiteral("<コメント>")).size(), remarks.isEmpty() ? 0 : 1);
    // The sketch stands right after the test conditions, the remarks right before the root end.
    const int conditionsEnd = lines.indexOf(QStringLiteral("      </定常試験_試験条件>"));
    QCOMPARE(lines.at(conditionsEnd + 1).contains(QStringLiteral("スケッチ")), !sketch.isEmpty());
    // The last line closes the root, so the one before it is either the remarks or the end of the
    // test data.
    QCOMPARE(lines.at(lines.size() - 2),
             remarks.isEmpty() ? QStringLiteral("  </試験情報>") : QStringLiteral("  <コメント>%1</コメント>").arg(remarks));
    QCOMPARE(lines.size(), lineCount);
    QCOMPARE(ParseExchangeDocument(ExchangeDocumentBytes(lines)), QString());
}

// Time unit 0 is seconds and 1 minutes; quantity unit 0 is cm3, 1 litres and 2 m3. The time unit
// applies to the flow as well, since flows are per unit of time.
void TstExchangeDocument::readingsAreConvertedToSecondsAndCubicMetres_data()
{
    QTest::addColumn<int>("timeUnit");
    QTest::addColumn<int>("quantityUnit");
    QTest::addColumn<float>("time");
    QTest::addColumn<float>("flow");
    QTest::addColumn<QString>("seconds");
    QTest::addColumn<QString>("cubicMetresPerSecond");

    // 2.5 min * 60 = 150 s, and 6 l/min = 0.006 m3 / 60 s = 1.00E-4 m3/s.
    QTest::newRow("minutes, litres") << 1 << 1 << 2.5f << 6.0f << "150.0" << "1.00E-4";
    QTest::newRow("seconds, cm3") << 0 << 0 << 30.0f << 10.0f << "30.0" << "1.00E-5";
    QTest::newRow("seconds, litres") << 0 << 1 << 45.5f << 0.25f << "45.5" << "2.50E-4";
    // 600 cm3/min is 10 cm3/s, which is 1.00E-5 m3/s.
    QTest::newRow("minutes, cm3") << 1 << 0 << 10.0f << 600.0f << "600.0" << "1.00E-5";
    QTest::newRow("seconds, m3") << 0 << 2 << 120.0f << 2.0f << "120.0" << "2.00E+0";
    QTest::newRow("minutes, m3") << 1 << 2 << 0.5f << 0.3f << "30.0" << "5.00E-3";
}

void TstExchangeDocument::readingsAreConvertedToSecondsAndCubicMetres()
{
    QFETCH(int, timeUnit);
    QFETCH(int, quantityUnit);
    QFETCH(float, time);
    QFETCH(float, flow);
    QFETCH(QString, seconds);
    QFETCH(QString, cubicMetresPerSecond);

    TestRecord rec = FixtureRecord();
    rec.TimeUnit = qint16(timeUnit);
    rec.QuantityUnit = qint16(quantityUnit);
    // Clearing rows 2 and 3 leaves a single reading, because the build counts again and stops at
    // the first zero time after row 1. Each filter below can then expect exactly one line.
    for (int i = 2; i <= 3; ++i)
        rec.Readings[i] = Reading();
    rec.Readings[1].ElapsedTime = time;
    rec.Readings[1].FlowRate = flow;
    const QStringList lines = BuildExchangeDocument(rec, FixtureSettings(), FixtureInfo());

    QCOMPARE(lines.filter(QStringLiteral("<定常試験_経過時間>")),
             QStringList{QStringLiteral("        <定常試験_経過時間>%1</定常試験_経過時間>").arg(seconds)});
    QCOMPARE(lines.filter(QStringLiteral("<定常試験_流量>")),
             QStringList{QStringLiteral("        <定常試験_流量>%1</定常試験_流量>").arg(cubicMetresPerSecond)});
    // The steady flow is that of the last reading, which here is the only one.
    QCOMPARE(lines.filter(QStringLiteral("<定常試験_定常時の流量>")),
             QStringList{QStringLiteral("        <定常試験_定常時の流量>%1</定常試験_定常時の流量>").arg(cubicMetresPerSecond)});
}

void TstExchangeDocument::steadyFlowIsTheRecordsQ0_data()
{
    QTest::addColumn<int>("quantityUnit");
    QTest::addColumn<float>("flow");

    // Flows whose last digit depends on converting in single precision step
    // by step, as the evaluation does, rather than in one double expression.
    QTest::newRow("60.3 cm3/min") << 0 << 60.3f;
    QTest::newRow("61.5 cm3/min") << 0 << 61.5f;
    QTest::newRow("64.5 cm3/min") << 0 << 64.5f;
    QTest::newRow("74.1 cm3/min") << 0 << 74.1f;
    QTest::newRow("5.13 l/min") << 1 << 5.13f;
}

void TstExchangeDocument::steadyFlowIsTheRecordsQ0()
{
    QFETCH(int, quantityUnit);
    QFETCH(float, flow);

    TestRecord rec = FixtureRecord();  // minutes
    rec.QuantityUnit = qint16(quantityUnit);
    // Row 3 is the last reading of the fixture, so the steady flow is taken from it.
    rec.Readings[3].FlowRate = flow;
    QList<ParsedLeaf> leaves;
    const QStringList lines = BuildExchangeDocument(rec, FixtureSettings(), FixtureInfo());
    QCOMPARE(ParseExchangeDocument(ExchangeDocumentBytes(lines), &leaves), QString());
    // FlowQ0 is filled in by the build above and must not be read before it.
    const QString q0 = FormatNumber(rec.FlowQ0, QStringLiteral("0.00E+0"));
    QCOMPARE(LeafTexts(leaves, QStringLiteral("定常試験_定常時の流量")), QStringList{q0});
    // The third block must show the same digits as the steady flow, so both have to come from the
    // same calculation. value() gives an empty text if the block is missing, and the comparison
    // then fails.
    QCOMPARE(LeafTexts(leaves, QStringLiteral("定常試験_流量")).value(2), q0);
}

void TstExchangeDocument::oneBlockPerReadingInOrder()
{
    TestRecord rec = FixtureRecord();
    for (int i = 1; i <= 5; ++i) {
        rec.Readings[i].ElapsedTime = float(i * 10);
        rec.Readings[i].FlowRate = float(6 - i);
        // Steps of 0.125 are exact in a float, so the three decimals expected below do not depend
        // on rounding.
        rec.Readings[i].WaterLevel = -1.0f - 0.125f * float(i);
    }
    rec.Readings[6] = Reading();  // the readings end at the first zero time after row 1
    // A time after the gap must not be counted, nor bring row 6 back.
    rec.Readings[7].ElapsedTime = 99;
    QList<ParsedLeaf> leaves;
    const QStringList lines = BuildExchangeDocument(rec, FixtureSettings(), FixtureInfo());
    QCOMPARE(ParseExchangeDocument(ExchangeDocumentBytes(lines), &leaves), QString());

    // The fixture set 3; the build has counted the rows again and stored 5.
    QCOMPARE(rec.ReadingCount, qint16(5));
    QCOMPARE(lines.count(QStringLiteral("      <定常試験_試験記録>")), 5);
    QCOMPARE(lines.count(QStringLiteral("      </定常試験_試験記録>")), 5);
    QCOMPARE(LeafTexts(leaves, QStringLiteral("定常試験_経過時間")),
             (QStringList{"600.0", "1200.0", "1800.0", "2400.0", "3000.0"}));
    QCOMPARE(LeafTexts(leaves, QStringLiteral("定常試験_水位測定管内水位")),
             (QStringList{"-1.125", "-1.250", "-1.375", "-1.500", "-1.625"}));
    // Level minus equilibrium level: -1.125 - (-2.35) = 1.225 for the first reading.
    QCOMPARE(LeafTexts(leaves, QStringLiteral("定常試験_水位差")),
             (QStringList{"1.225", "1.100", "0.975", "0.850", "0.725"}));
    // The steady values are those of the fifth reading.
    QCOMPARE(LeafTexts(leaves, QStringLiteral("定常試験_定常時の流量")).value(0),
             LeafTexts(leaves, QStringLiteral("定常試験_流量")).value(4));
    QCOMPARE(LeafTexts(leaves, QStringLiteral("定常試験_定常時の水位")).value(0), QStringLiteral("-1.625"));
    QCOMPARE(LeafTexts(leaves, QStringLiteral("定常試験_定常時の水位差")).value(0), QStringLiteral("0.725"));
    QCOMPARE(LeafTexts(leaves, QStringLiteral("定常試験_透水係数")).value(0), rec.KText);
    // Without this, an empty coefficient on both sides would pass the comparison above.
    QVERIFY(!rec.KText.isEmpty());
}

// The first row is written even with a time of 0, since the search for the end of the readings
// starts after it. A document therefore has at least one block.
void TstExchangeDocument::newRecordGivesOneZeroBlock()
{
    TestRecord rec;  // as New leaves it: one reading, all zero
    QList<ParsedLeaf> leaves;
    const QStringList lines = BuildExchangeDocument(rec, FixtureSettings(), ExchangeInfo());
    QCOMPARE(ParseExchangeDocument(ExchangeDocumentBytes(lines), &leaves), QString());

    const QStringList block = {"      <定常試験_試験記録>", "        <定常試験_経過時間>0.0</定常試験_経過時間>",
                               "        <定常試験_流量>0.00E+0</定常試験_流量>",
                               "        <定常試験_水位測定管内水位>0.000</定常試験_水位測定管内水位>",
                               "        <定常試験_水位差>0.000</定常試験_水位差>", "      </定常試験_試験記録>"};
    const int at = lines.indexOf(block.first());
    QVERIFY(at > 0);
    // Compares the whole block at once, which also fixes the order of its four values.
    QCOMPARE(lines.mid(at, block.size()), block);
    QCOMPARE(lines.count(block.first()), 1);
    QCOMPARE(LeafTexts(leaves, QStringLiteral("定常試験_定常時の流量")), QStringList{"0.00E+0"});
    QCOMPARE(LeafTexts(leaves, QStringLiteral("定常試験_定常時の水位")), QStringList{"0.000"});
    QCOMPARE(LeafTexts(leaves, QStringLiteral("定常試験_定常時の水位差")), QStringList{"0.000"});
    // No remarks, no sketch, no local coordinates: 80 - 1 - 1 - 8 lines.
    QCOMPARE(lines.size(), 70);
}

void TstExchangeDocument::markupCharactersBecomeEntities()
{
    TestRecord rec = FixtureRecord();
    rec.SurveyName = QStringLiteral("A&B <第2期> 調査");
    // The bare LF is deliberate. It must be written as CR LF, and the XML parser turns it back
    // into LF when the remark is read.
    rec.Remarks = QStringLiteral("1行目 & more\n2行目 <end>");
    ExchangeInfo info = FixtureInfo();
    info.Hyodai[1] = QStringLiteral("&amp;");  // typed literally: must come back literally
    const QStringList lines = BuildExchangeDocument(rec, FixtureSettings(), info);

    QVERIFY(lines.contains(QStringLiteral("    <調査件名>A&amp;B &lt;第2期&gt; 調査</調査件名>")));
    QVERIFY(lines.contains(QStringLiteral("    <発注機関名称>&amp;amp;</発注機関名称>")));
    QVERIFY(lines.contains(QStringLiteral("  <コメント>1行目 &amp; more\r\n2行目 &lt;end&gt;</コメント>")));

    const QByteArray bytes = ExchangeDocumentBytes(lines);
    QList<ParsedLeaf> leaves;
    QCOMPARE(ParseExchangeDocument(bytes, &leaves), QString());
    QCOMPARE(LeafTexts(leaves, QStringLiteral("調査件名")), QStringList{rec.SurveyName});
    QCOMPARE(LeafTexts(leaves, QStringLiteral("発注機関名称")), QStringList{"&amp;"});
    QCOMPARE(LeafTexts(leaves, QStringLiteral("コメント")), QStringList{"1行目 & more\n2行目 <end>"});
    // The remark's line break is a CR LF like every other line end.
    QVERIFY(!bytes.contains("\n2") || bytes.contains("\r\n2"));
    // Equal counts mean that no bare LF is left anywhere in the file, inside the remark included.
    QCOMPARE(bytes.count("\n"), bytes.count("\r\n"));
}

// Characters that code page 932 lacks must not be lost or replaced by look-alikes. They are
// written as hexadecimal references, which any XML reader turns back into the character typed.
void TstExchangeDocument::charactersOutsideCodePage932AreKept_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("written");

    QTest::newRow("accent") << QStringLiteral("Café") << QStringLiteral("Caf&#xE9;");
    QTest::newRow("euro") << QStringLiteral("5€") << QStringLiteral("5&#x20AC;");
    // Two UTF-16 units but one character, so one reference has to come out. A reference for each
    // half would not be valid XML.
    QTest::newRow("emoji") << QString::fromUtf8("晴れ\xF0\x9F\x8C\x9E") << QStringLiteral("晴れ&#x1F31E;");
    QTest::newRow("yen sign is not a backslash") << QStringLiteral("¥100") << QStringLiteral("&#xA5;100");
    // JIS X 0208 characters whose code page 932 mapping differs from plain
    // Shift_JIS keep their bytes: every reader of the declaration holds them.
    QTest::newRow("wave dash and minus stay bytes") << QStringLiteral("～－∥￢") << QStringLiteral("～－∥￢");
    // XML 1.0 forbids this character even as a reference, so its picture from U+2400 onwards is
    // written: 0x2400 + 1 = 0x2401.
    QTest::newRow("control character") << QStringLiteral("a\x01z") << QStringLiteral("a&#x2401;z");
    QTest::newRow("tab stays") << QStringLiteral("a\tb") << QStringLiteral("a\tb");
}

void TstExchangeDocument::charactersOutsideCodePage932AreKept()
{
    QFETCH(QString, typed);
    QFETCH(QString, written);

    TestRecord rec = FixtureRecord();
    rec.Weather = typed;
    const QStringList lines = BuildExchangeDocument(rec, FixtureSettings(), FixtureInfo());
    QVERIFY(lines.contains(QStringLiteral("        <定常試験_天候>%1</定常試験_天候>").arg(written)));

    const QByteArray bytes = ExchangeDocumentBytes(lines);
    // A question mark is the usual substitute for a character that cannot be encoded, so a third
    // one would mean a loss. Counting bytes is enough, since 0x3F cannot be the second byte of a
    // character; those start at 0x40.
    QCOMPARE(bytes.count('?'), 2);  // those of the declaration only
    QList<ParsedLeaf> leaves;
    QCOMPARE(ParseExchangeDocument(bytes, &leaves), QString());
    // The control character comes back as its picture, not as typed, so that row has no round
    // trip.
    if (!typed.contains(QChar(1)))
        QCOMPARE(LeafTexts(leaves, QStringLiteral("定常試験_天候")), QStringList{typed});
}

// Code page 932 can encode the extension characters, so they would not turn into question marks,
// yet a reader going by the declared Shift_JIS cannot decode them. They have to become references
// too.
void TstExchangeDocument::extensionCharactersBecomeReferences_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("written");

    QTest::newRow("NEC circled digit (87 40)") << QStringLiteral("①番") << QStringLiteral("&#x2460;番");
    QTest::newRow("NEC litre (87 67)") << QStringLiteral("5㍑") << QStringLiteral("5&#x3351;");
    QTest::newRow("NEC roman numeral (87 54)") << QStringLiteral("Ⅲ層") << QStringLiteral("&#x2162;層");
    QTest::newRow("IBM small roman numeral (FA 40)") << QStringLiteral("ⅰ") << QStringLiteral("&#x2170;");
    // The decision is made for each character: the first becomes a reference and the second stays
    // as bytes.
    QTest::newRow("IBM kanji (FB FC)") << QStringLiteral("髙橋") << QStringLiteral("&#x9AD9;橋");
    QTest::newRow("NEC-selected IBM kanji (ED 40)") << QStringLiteral("纊") << QStringLiteral("&#x7E8A;");
    QTest::newRow("user area (F0 40)") << QString(QChar(0xE000)) << QStringLiteral("&#xE000;");
    QTest::newRow("JIS X 0208-1990 kanji stays (EA A3)") << QStringLiteral("凜") << QStringLiteral("凜");
    QTest::newRow("half-width katakana stays") << QStringLiteral("ﾄﾝﾈﾙ") << QStringLiteral("ﾄﾝﾈﾙ");
    QTest::newRow("JIS symbols stay") << QStringLiteral("≒≧∵○●") << QStringLiteral("≒≧∵○●");
}

void TstExchangeDocument::extensionCharactersBecomeReferences()
{
    QFETCH(QString, typed);
    QFETCH(QString, written);

    TestRecord rec = FixtureRecord();
    rec.SurveyName = typed;
    rec.Remarks = typed;
    ExchangeInfo info = FixtureInfo();
    info.Hyodai[9] = typed;
    const QStringList lines = BuildExchangeDocument(rec, FixtureSettings(), info);
    QVERIFY(lines.contains(QStringLiteral("    <調査件名>%1</調査件名>").arg(written)));

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("TS000001.XML"));
    // A real file is needed because xmllint reads from disk, and it takes in the writing step as
    // well.
    QVERIFY(WriteExchangeDocument(path, lines));
    QByteArray bytes;
    QVERIFY(ReadFileBytes(path, &bytes));
    QString text;
    // This decoder is the strict one. ParseExchangeDocument decodes with code page 932 and would
    // accept the extension characters as bytes.
    QVERIFY(DecodeDeclaredShiftJis(bytes, &text));
    QList<ParsedLeaf> leaves;
    QCOMPARE(ParseExchangeDocument(bytes, &leaves), QString());
    QCOMPARE(LeafTexts(leaves, QStringLiteral("コメント")), QStringList{typed});
    bool found = false;
    QCOMPARE(XmllintComplaints({path}, &found), QString());
    // Without the tool the comparison above passes on an empty text, so the row is marked as
    // skipped instead of passed.
    if (!found)
        QSKIP("xmllint (libxml2-utils) is not installed; the iconv check above stands");
}

void TstExchangeDocument::everyCharacterFitsTheDeclaration()
{
    // Every character of the basic plane that a value can hold: either its
    // bytes are plain Shift_JIS or it is written as a reference.
    int asBytes = 0;
    int asReferences = 0;
    // Starts after the control characters, which have a rule of their own, and ends before U+FFFE
    // and U+FFFF, which XML does not allow.
    for (uint cp = 0x20; cp <= 0xFFFD; ++cp) {
        // Surrogates are halves of characters and no characters by themselves.
        if (cp >= 0xD800 && cp <= 0xDFFF)
            continue;
        const QString ch = QString(QChar(char16_t(cp)));
        const QString value = ExchangeXmlValue(ch);
        const QByteArray bytes = EncodeCp932(value);
        if (!DecodeDeclaredShiftJis(bytes))
            QFAIL(qPrintable(QStringLiteral("U+%1 gives bytes outside Shift_JIS").arg(cp, 4, 16, QLatin1Char('0'))));
        // The ampersand and the angle brackets become named entities made of ASCII letters, so
        // they count as bytes here.
        if (value.startsWith(QStringLiteral("&#x"))) {
            ++asReferences;
            // The digits are upper case without leading zeros, so U+00E9 ends in xE9 and not
            // x00E9.
            QCOMPARE(value, QStringLiteral("&#x%1;").arg(QString::number(cp, 16).toUpper()));
        } else {
            ++asBytes;
        }
    }
    // JIS X 0208 (6,879) and the half-width katakana (63) plus ASCII are bytes;
    // the NEC and IBM extensions and everything else are references.
    QVERIFY2(asBytes > 6800 && asBytes < 7100, qPrintable(QString::number(asBytes)));
    // 63,454 characters are tried, so with at most about 7,100 as bytes well over 50,000 must be
    // references.
    QVERIFY(asReferences > 50000);
}

void TstExchangeDocument::randomTextsParseUnderTheirDeclaration()
{
    // Japanese texts drawn from the whole of code page 932, extensions included,
    // typed into every free-text field: each file must parse as it declares.
    QString repertoire;
    for (int lead = 0x81; lead <= 0xFC; ++lead) {
        // These values are no lead bytes: 0xA1 to 0xDF are the half-width katakana, single bytes
        // added further down.
        if (lead >= 0xA0 && lead <= 0xDF)
            continue;
        for (int trail = 0x40; trail <= 0xFC; ++trail) {
            if (trail == 0x7F)
                continue;
            QByteArray pair;
            pair.append(char(lead)).append(char(trail));
            const QString ch = DecodeCp932(pair);
            // Pairs without a character decode to U+FFFD or to something longer than one unit and
            // are left out. The rest are single UTF-16 units, so picking by index never cuts a
            // character in two.
            if (ch.size() == 1 && ch.at(0) != QChar(0xFFFD))
                repertoire += ch;
        }
    }
    for (int b = 0xA1; b <= 0xDF; ++b)
        repertoire += DecodeCp932(QByteArray(1, char(b)));
    repertoire += QStringLiteral("abc 123&<>");
    // Plain JIS X 0208 with the katakana and the ASCII added here stays below 7,000, so passing
    // 7,500 shows that the extensions are in.
    QVERIFY2(repertoire.size() > 7500, qPrintable(QString::number(repertoire.size())));

    // The fixed seed gives the same texts on every run, so a failure can be repeated.
    QRandomGenerator random(1314);
    auto randomText = [&] {
        QString t;
        // 1 to 12 characters. An empty text is ruled out because it would drop the remarks or the
        // sketch line.
        const int n = 1 + int(random.bounded(12));
        for (int i = 0; i < n; ++i)
            t += repertoire.at(int(random.bounded(quint32(repertoire.size()))));
        return t;
    };
    QTemporaryDir dir;
    QStringList files;
    int withExtensions = 0;
    for (int f = 0; f < 200; ++f) {
        TestRecord rec = FixtureRecord();
        rec.SurveyName = randomText();
        rec.Tester = randomText();
        rec.Weather = randomText();
        rec.Remarks = randomText();
        ExchangeInfo info = FixtureInfo();
        // The items that take free text. Item 15 is the point name, which is read back below.
        for (int i : {0, 1, 2, 9, 14, 15})
            info.Hyodai[i] = randomText();
        const QStringList lines = BuildExchangeDocument(rec, FixtureSettings(), info);
        const QString path = dir.filePath(QStringLiteral("TS%1.XML").arg(f, 6, 10, QLatin1Char('0')));
        QVERIFY(WriteExchangeDocument(path, lines));
        files << path;
        if (lines.join(QString()).contains(QStringLiteral("&#x")))
            ++withExtensions;

        QByteArray bytes;
        QVERIFY(ReadFileBytes(path, &bytes));
        // The path is given as the message, so a failure tells which of the 200 files broke.
        QVERIFY2(DecodeDeclaredShiftJis(bytes), qPrintable(path));
        QList<ParsedLeaf> leaves;
        QCOMPARE(ParseExchangeDocument(bytes, &leaves), QString());
        QCOMPARE(LeafTexts(leaves, QStringLiteral("調査件名")), QStringList{rec.SurveyName});
        QCOMPARE(LeafTexts(leaves, QStringLiteral("地点名")), QStringList{info.Hyodai[15]});
    }
    // Makes sure that references really occurred; with too few the run would prove little about
    // them.
    QVERIFY(withExtensions > 20);
    bool found = false;
    // One call for all files saves starting the tool 200 times.
    QCOMPARE(XmllintComplaints(files, &found), QString());
    if (!found)
        QSKIP("xmllint (libxml2-utils) is not installed; the iconv check above stands");
}

// A list entry is its code, a blank and a description, and only the code goes into the document:
// the first entry here gives 09, with its leading zero.
void TstExchangeDocument::codeListsGiveTheirCodes()
{
    TestRecord rec = FixtureRecord();
    ExchangeInfo info = FixtureInfo();
    info.Code[0] = QStringLiteral("09 その他の方法・不明");
    info.Code[1] = QStringLiteral("4 1/10,000秒まで");
    info.Code[2] = QStringLiteral("0 旧測地系");
    info.Hyodai[3] = QStringLiteral("36");   // latitude
    info.Hyodai[6] = QStringLiteral("140");  // longitude
    const QStringList lines = BuildExchangeDocument(rec, FixtureSettings(), info);
    QVERIFY(lines.contains(QStringLiteral("        <経緯度取得方法_コード>09</経緯度取得方法_コード>")));
    QVERIFY(lines.contains(QStringLiteral("      <経緯度読取精度>4</経緯度読取精度>")));
    QVERIFY(lines.contains(QStringLiteral("      <測地系>0</測地系>")));
    const int lon = lines.indexOf(QStringLiteral("      <経度>"));
    const int lat = lines.indexOf(QStringLiteral("      <緯度>"));
    QCOMPARE(lines.at(lon + 1), QStringLiteral("        <経度_度>140</経度_度>"));
    QCOMPARE(lines.at(lat + 1), QStringLiteral("        <緯度_度>36</緯度_度>"));
    // The document puts longitude before latitude, although the items hold latitude first (3
    // before 6).
    QVERIFY(lon < lat);
}

void TstExchangeDocument::emptyFieldsGiveEmptyElements()
{
    TestRecord rec = FixtureRecord();
    ExchangeInfo info;
    // The codes get the default entry of their list, so that only the typed items are empty.
    for (int i = 0; i < 3; ++i)
        info.Code[i] = ExchangeCodeEntries(i).at(ExchangeCodeDefault(i));
    const QStringList lines = BuildExchangeDocument(rec, FixtureSettings(), info);
    // Whole lines are compared, so the number of leading blanks is checked as well; the loops are
    // separate because their elements lie at different depths.
    for (const char *tag : {"調査業者名", "発注機関名称"})
        QVERIFY(lines.contains(QStringLiteral("    <%1></%1>").arg(QString::fromUtf8(tag))));
    for (const char *tag : {"地点名", "フォルダ名", "標高"})
        QVERIFY(lines.contains(QStringLiteral("      <%1></%1>").arg(QString::fromUtf8(tag))));
    for (const char *tag : {"経度_度", "経度_分", "経度_秒", "緯度_度", "緯度_分", "緯度_秒", "経緯度取得方法_説明"})
        QVERIFY(lines.contains(QStringLiteral("        <%1></%1>").arg(QString::fromUtf8(tag))));
    QVERIFY(lines.contains(QStringLiteral("    <規格番号></規格番号>")));
    QVERIFY(lines.contains(QStringLiteral("        <定常試験_上部離隔長L2></定常試験_上部離隔長L2>")));
}

void TstExchangeDocument::writeReplacesAnExistingFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("TS001001.XML"));
    // The old content is long and differs from any document, so a remainder of it after the new
    // text would make the last comparison fail.
    QVERIFY(WriteFileAtomic(path, QByteArray(20000, 'x')));
    TestRecord rec = FixtureRecord();
    const QStringList lines = BuildExchangeDocument(rec, FixtureSettings(), FixtureInfo());
    FileError err;
    QVERIFY(WriteExchangeDocument(path, lines, &err));
    QByteArray bytes;
    QVERIFY(ReadFileBytes(path, &bytes));
    QCOMPARE(bytes, ExchangeDocumentBytes(lines));
}

void TstExchangeDocument::failedWriteKeepsThePreviousFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("TS001001.XML"));
    QVERIFY(WriteFileAtomic(path, "previous"));
    // Without write permission on the folder no file can be created or replaced in it, though the
    // old file itself stays readable.
    QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    TestRecord rec = FixtureRecord();
    FileError err;
    const bool written = WriteExchangeDocument(path, BuildExchangeDocument(rec, FixtureSettings(), FixtureInfo()), &err);
    // The permission is given back before the checks, since a failing check leaves the function at
    // once and the temporary folder could then not be removed.
    QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // Root is not held back by permission bits, so the write succeeds and there is no failure to
    // examine.
    if (written)
        QSKIP("the folder cannot be made read-only here (running as root)");
    QVERIFY(err.isSet());
    // The error must name the file asked for, not a temporary one used while writing.
    QCOMPARE(err.Path, path);
    QByteArray bytes;
    QVERIFY(ReadFileBytes(path, &bytes));
    QCOMPARE(bytes, QByteArray("previous"));
}

// Creates no GUI application, so these tests run without a display.
QTEST_GUILESS_MAIN(TstExchangeDocument)
#include "tst_exchangedocument.moc"
