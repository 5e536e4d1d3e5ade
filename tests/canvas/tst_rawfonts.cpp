// The canvas measures texts through raw fonts (one font engine per family
// and weight resolved through Qt, other sizes copied from it), so that
// sheets drawn on several threads do not queue for Qt's font database. Its
// widths, ascents and heights must be exactly those of Qt's text layout for
// the same font, or a page would lay out differently than before: a width
// one 1/64 pixel off can move a shrink step or a centred text.
#include <QtTest>
#include <QFontMetricsF>

#include "canvas/canvas.h"

namespace {

const QPaintDevice *metricImage()
{
    static QImage image = [] {
        QImage img(1, 1, QImage::Format_RGB32);
        img.setDotsPerMeterX(qRound(TextMetricResolution / 0.0254));
        img.setDotsPerMeterY(qRound(TextMetricResolution / 0.0254));
        return img;
    }();
    return &image;
}

// Characters the program's texts can hold: what code page 932 has in the
// Basic Multilingual Plane, every CJK ideograph in steps.
QString corpus()
{
    QString s;
    auto range = [&s](char16_t from, char16_t to, int step = 1) {
        for (int u = from; u <= to; u += step)
            s.append(QChar(char16_t(u)));
    };
    range(0x20, 0x7E);
    range(0xA7, 0xF7);
    range(0x391, 0x3C9);
    range(0x401, 0x451);
    range(0x2010, 0x203B);
    range(0x2103, 0x2199);
    range(0x2200, 0x22BF);
    range(0x2312, 0x2312);
    range(0x2460, 0x2473);
    range(0x2500, 0x254B);
    range(0x25A0, 0x25EF);
    range(0x2605, 0x2642);
    range(0x3000, 0x301F);
    range(0x3041, 0x3093);
    range(0x309B, 0x30FE);
    range(0x3231, 0x3239);
    range(0x32A4, 0x32A8);
    range(0x3300, 0x33CD);
    range(0x4E00, 0x9FA0, 7);
    range(0xF929, 0xFA2D);
    range(0xFF01, 0xFF9F);
    range(0xFFE0, 0xFFE5);
    return s;
}

// Texts as the sheets and the list print them.
const char16_t *const SheetTexts[] = {
    u"単孔を利用した透水試験(定常法)",
    u"k = 1.23×10⁻⁵ m/s",
    u"-3.250",
    u"No.1 (GH=12.35m)",
    u"経過時間 t (min)",
    u"注水量 Q (㍑/min)",
    u"○○川河川改修に伴う地質調査業務",
    u"孔内洗浄後に実施。揚水ポンプ：水中ポンプ",
    u"fi ffl AV To WA Ty 1/2 -- ...",
};

}  // namespace

class TstRawFonts : public QObject {
    Q_OBJECT
private slots:
    void sameAsTextLayout_data();
    void sameAsTextLayout();
    void textsTextLayoutMustMeasure_data();
    void textsTextLayoutMustMeasure();
    void aSizeBeyondAnyPage();
};

void TstRawFonts::sameAsTextLayout_data()
{
    QTest::addColumn<QString>("fontName");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<bool>("standIn");
    QTest::newRow("Mincho") << FontNames::Mincho << false << true;
    QTest::newRow("Mincho bold") << FontNames::Mincho << true << true;
    QTest::newRow("PGothic") << FontNames::PGothic << false << true;
    QTest::newRow("PGothic bold") << FontNames::PGothic << true << true;
    QTest::newRow("Gothic") << FontNames::Gothic << false << true;
    QTest::newRow("P Mincho") << QStringLiteral("ＭＳ Ｐ明朝") << false << true;
    QTest::newRow("a family not installed") << QStringLiteral("Nonexistent Font") << false << false;
}

// Every size the sheets use, their shrink steps of half a point and sizes
// between whole pixels: each text of the corpus, in runs and one by one.
void TstRawFonts::sameAsTextLayout()
{
    QFETCH(QString, fontName);
    QFETCH(bool, bold);
    QFETCH(bool, standIn);
    ProgramRawFonts raw;
    const QString all = corpus();
    QList<double> sizes;
    for (double pt = 0.5; pt <= 30; pt += 0.5)
        sizes << pt;
    sizes << 8.75 << 9.12 << 11.04 << 0.1;
    int measured = 0;
    for (const double pt : sizes) {
        const QFont font = ProgramFont(fontName, float(pt), bold);
        const QRawFont r = raw.fontFor(font, metricImage());
        const QFontMetricsF fm(QFont(font, metricImage()), metricImage());
        if (!standIn) {
            // Another font may join letters: it is left to Qt's text layout.
            QVERIFY(!r.isValid());
            continue;
        }
        QVERIFY2(r.isValid(), qPrintable(QString::number(pt)));
        QCOMPARE(r.ascent(), fm.ascent());
        QCOMPARE(r.ascent() + r.descent(), fm.height());
        const bool oneByOne = pt == 9 || pt == 0.5 || pt == 28 || pt == 8.75;
        QStringList texts;
        for (qsizetype i = 0; i < all.size(); i += 48)
            texts << all.mid(i, 48);
        for (const char16_t *t : SheetTexts)
            texts << QString::fromUtf16(t);
        if (oneByOne)
            for (const QChar c : all)
                texts << QString(c);
        for (const QString &t : texts) {
            double w = 0;
            if (!RawTextAdvance(r, t, &w))
                continue;  // measured by Qt's text layout itself
            ++measured;
            if (w != fm.horizontalAdvance(t))
                QFAIL(qPrintable(QStringLiteral("%1 pt \"%2\": %3 against %4")
                                     .arg(pt).arg(t).arg(w, 0, 'g', 17).arg(fm.horizontalAdvance(t), 0, 'g', 17)));
        }
    }
    QVERIFY(!standIn || measured > 1000);
}

void TstRawFonts::textsTextLayoutMustMeasure_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("raw");
    QTest::newRow("plain") << QStringLiteral("透水試験 1.5E-05") << true;
    QTest::newRow("empty") << QString() << false;
    QTest::newRow("tab") << QStringLiteral("a\tb") << false;
    QTest::newRow("line break") << QStringLiteral("a\r\nb") << false;
    QTest::newRow("combining mark") << QStringLiteral("か\u3099") << false;
    QTest::newRow("surrogate pair") << QStringLiteral("\U0001F600") << false;
    QTest::newRow("zero-width joiner") << QStringLiteral("a\u200Db") << false;
    QTest::newRow("soft hyphen") << QStringLiteral("a\u00ADb") << false;
    QTest::newRow("variation selector") << QStringLiteral("葛\uFE00") << false;
    QTest::newRow("a character the font lacks") << QStringLiteral("a\u0E01b") << false;
}

// Texts whose layout is not one glyph after another are left to Qt, and
// still measure as Qt measures them.
void TstRawFonts::textsTextLayoutMustMeasure()
{
    QFETCH(QString, text);
    QFETCH(bool, raw);
    ProgramRawFonts fonts;
    const QRawFont r = fonts.fontFor(ProgramFont(FontNames::Mincho, 9, false), metricImage());
    double w = -1;
    QCOMPARE(RawTextAdvance(r, text, &w), raw);
    if (raw)
        QCOMPARE(w, QFontMetricsF(QFont(ProgramFont(FontNames::Mincho, 9, false), metricImage()), metricImage())
                        .horizontalAdvance(text));
}

void TstRawFonts::aSizeBeyondAnyPage()
{
    // A damaged "CSTSET.INI" gave a mark size of 6.53E+30 points: its pixel
    // size was rounded into an int (undefined; the sanitizer build stops).
    ProgramRawFonts raw;
    for (const float pt : {6.53e30f, 3.4e38f, 1e6f})
        (void)raw.fontFor(ProgramFont(QStringLiteral("ＭＳ 明朝"), pt, false), metricImage());
}

QTEST_MAIN(TstRawFonts)
#include "tst_rawfonts.moc"
