// The data sheet written as one PDF file through the real writer: pages and
// paper, embedded fonts, the texts a reader gets back, the document
// information, replacing a file, sheets written on several threads at once,
// and the written page being the preview's page.
#include <QtTest>
#include <thread>
#include <vector>

#include "support/support_pdf.h"
#include "support/support_record.h"
#include "canvas/canvas.h"
#include "canvas/pdfcanvas.h"
#include "record/evaluate.h"
#include "record/numfmt.h"
#include "sheet/sheetdraw.h"
#include "sheet/sheetpdf.h"
#include "sheet/sheetstate.h"

namespace {

const QString Organisation = QStringLiteral("株式会社　メルコ地質");

QImage pdfPage(const QString &pdf, int page, int dpi)
{
    return RenderPdfPage(pdf, dpi, page).convertToFormat(QImage::Format_Grayscale8);
}

// The page as the preview draws it (preview values, an image at `dpi` on
// the paper of the PDF), shifted right by shiftMm to show what a miss looks like.
QImage previewPage(const TestRecord &r, qint16 form, int page, int dpi, float shiftMm = 0)
{
    TestRecord rec = r;
    const AppSettings set = SampleSettings(form);
    EvaluateTest(rec, set);
    QBuffer nowhere;
    nowhere.open(QIODevice::WriteOnly);
    PdfCanvas pdf(&nowhere, QString(), QString());
    ImageCanvas c(QSize(qRound(210 / 25.4 * dpi), qRound(297 / 25.4 * dpi)), dpi);
    c.SetScaleWidth(210);
    c.SetScaleHeight(297);
    SheetState s;
    PrepareDataSheet(s, rec, set, PaperOf(pdf), 1);
    s.PageNo = qint16(page);
    SetPageLabel(s);
    s.PageLeft += shiftMm;
    DrawDataSheet(SheetPage(c, s), s, rec, set, Organisation);
    return c.Image().convertToFormat(QImage::Format_Grayscale8);
}

// Share of the inked pixels of `a` with no inked pixel of `b` within one pixel.
double unmatchedInk(const QImage &a, const QImage &b)
{
    const int w = qMin(a.width(), b.width()), h = qMin(a.height(), b.height());
    auto inked = [](const QImage &img, int x, int y) { return img.constScanLine(y)[x] < 200; };
    long ink = 0, lone = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (!inked(a, x, y))
                continue;
            ++ink;
            bool near = false;
            for (int j = qMax(0, y - 1); !near && j <= qMin(h - 1, y + 1); ++j)
                for (int i = qMax(0, x - 1); !near && i <= qMin(w - 1, x + 1); ++i)
                    near = inked(b, i, j);
            lone += near ? 0 : 1;
        }
    return ink ? double(lone) / double(ink) : 1;
}

// The bytes of a PDF without its creation date, which is the only thing
// that differs between two writes of the same sheet.
QByteArray withoutDate(QByteArray pdf)
{
    const int at = pdf.indexOf("/CreationDate");
    if (at >= 0)
        pdf.remove(at, pdf.indexOf('\n', at) - at);
    return pdf;
}

}  // namespace

class TstSheetPdf : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void pagesPaperAndInformation_data();
    void pagesPaperAndInformation();
    void fontsEmbedded();
    void textsReadBack_data();
    void textsReadBack();
    void replacesAndFails();
    void proposedName_data();
    void proposedName();
    void samePageAsPreview_data();
    void samePageAsPreview();
    void sheetsOnThreadsAtOnce();

private:
    QString write(const TestRecord &rec, qint16 form, const QString &name);
    QTemporaryDir m_tmp;
};

void TstSheetPdf::initTestCase()
{
    QVERIFY(m_tmp.isValid());
    QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty(), "poppler-utils");
}

QString TstSheetPdf::write(const TestRecord &rec, qint16 form, const QString &name)
{
    const QString path = m_tmp.filePath(name);
    FileError e;
    if (!WriteSheetPdf(rec, SampleSettings(form), form, Organisation, path, &e))
        qWarning() << e.Path << e.Description;
    return path;
}

void TstSheetPdf::pagesPaperAndInformation_data()
{
    QTest::addColumn<int>("form");
    QTest::addColumn<int>("readings");
    QTest::addColumn<int>("pages");
    QTest::addColumn<QString>("title");
    const QString t2003 = QStringLiteral("単孔を利用した透水試験(定常法)　No.3 (GH=12.35m)");
    const QString t1995 = QStringLiteral("ボーリング孔を利用した透水試験(定常法)　No.3 (GH=12.35m)");
    QTest::newRow("2003, 2 readings") << 0 << 2 << 1 << t2003;
    QTest::newRow("2003, 26 readings: one full page") << 0 << 26 << 1 << t2003;
    QTest::newRow("2003, 27 readings") << 0 << 27 << 2 << t2003;
    QTest::newRow("2003, 100 readings") << 0 << 100 << 4 << t2003;
    QTest::newRow("1995, 24 readings: one full page") << 1 << 24 << 1 << t1995;
    QTest::newRow("1995, 60 readings") << 1 << 60 << 3 << t1995;
}

void TstSheetPdf::pagesPaperAndInformation()
{
    QFETCH(int, form);
    QFETCH(int, readings);
    const QString pdf = write(SampleRecord(readings, qint16(form)), qint16(form), QStringLiteral("pages.pdf"));
    const QString info = PdfInfo(pdf);
    QVERIFY2(!info.isEmpty(), qPrintable(pdf));
    QFETCH(int, pages);
    QCOMPARE(InfoField(info, QStringLiteral("Pages")).toInt(), pages);
    // Qt writes the media box in whole points: A4 is 595 × 842.
    QCOMPARE(InfoField(info, QStringLiteral("Page size")), QStringLiteral("595 x 842 pts (A4)"));
    QCOMPARE(InfoField(info, QStringLiteral("Page rot")), QStringLiteral("0"));
    QTEST(InfoField(info, QStringLiteral("Title")), "title");
    QCOMPARE(InfoField(info, QStringLiteral("Creator")), ProgramPdfCreator());
    QVERIFY(ProgramPdfCreator().startsWith(QStringLiteral("Melkova ")));
}

void TstSheetPdf::fontsEmbedded()
{
    for (qint16 form : {qint16(0), qint16(1)}) {
        const QString pdf = write(SampleRecord(30, form), form, QStringLiteral("fonts.pdf"));
        const QStringList lines = PdfFontRows(pdf);
        QVERIFY(!lines.isEmpty());
        QStringList families;
        for (const QString &line : lines) {
            // name, type (two words), encoding, emb, sub, uni, object, generation
            const QStringList f = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
            QCOMPARE(f.size(), 9);
            QCOMPARE(f[1] + QLatin1Char(' ') + f[2], QStringLiteral("CID TrueType"));
            QCOMPARE(f[4], QStringLiteral("yes"));  // embedded
            QCOMPARE(f[6], QStringLiteral("yes"));  // with a ToUnicode map
            families << f[0];
        }
        families.sort();
        QCOMPARE(families, (QStringList{"IPAGothic", "IPAMincho", "IPAPGothic"}));
    }
}

void TstSheetPdf::textsReadBack_data()
{
    QTest::addColumn<int>("form");
    QTest::newRow("2003") << 0;
    QTest::newRow("1995") << 1;
}

void TstSheetPdf::textsReadBack()
{
    QFETCH(int, form);
    const qint16 v = qint16(form);
    TestRecord rec = SampleRecord(60, v);
    rec.SurveyName = QStringLiteral("①号井戸㍑ⅰ髙橋地区");  // characters beyond JIS X 0208 as well
    const QString pdf = write(rec, v, QStringLiteral("text.pdf"));
    const QString text = PdfText(pdf);
    QVERIFY(!text.isEmpty());
    QVERIFY(text.contains(v == 0 ? QStringLiteral("単孔を利用した透水試験(定常法)")
                                 : QStringLiteral("ボーリング孔を利用した透水試験(定常法)")));
    QVERIFY(text.contains(rec.SurveyName));
    QVERIFY(text.contains(Organisation.section(QChar(0x3000), 1)));
    // k with its power of ten: the exponent follows "×10" on the line.
    Evaluate(rec, v);
    QVERIFY(!rec.KMantissaText.isEmpty());
    // The 1995 form gives k in cm/s.
    const QString exponent = v == 0 ? rec.KExponentText : QString::number(rec.KExponentText.toInt() + 2);
    QVERIFY2(text.contains(rec.KMantissaText + QStringLiteral("×10") + exponent),
             qPrintable(rec.KMantissaText + exponent));
    // Every reading: its time, then flow, level and difference of levels in the row.
    for (int k = 1; k <= rec.ReadingCount; ++k) {
        const Reading &r = rec.Readings[size_t(k)];
        const float scale = v == 0 ? 1 : 100;
        const QString pattern = v == 0 ? QStringLiteral("0.000") : QStringLiteral("0.0");
        const QString row = QStringLiteral("(^|\\s)%1\\s+\\S+\\s+%2\\s+%3(\\s|$)")
                                .arg(QRegularExpression::escape(FormatNumber(r.ElapsedTime, QStringLiteral("0.0"))),
                                     QRegularExpression::escape(FormatNumber(r.WaterLevel * scale, pattern)),
                                     QRegularExpression::escape(FormatNumber(r.HeadDiff * scale, pattern)));
        QVERIFY2(text.contains(QRegularExpression(row, QRegularExpression::MultilineOption)), qPrintable(row));
    }
}

void TstSheetPdf::replacesAndFails()
{
    QVERIFY(QDir(m_tmp.path()).mkpath(QStringLiteral("BRG0001")));
    const QString folder = m_tmp.filePath(QStringLiteral("BRG0001"));
    const QString path = folder + QStringLiteral("/TS000001.PDF");
    {
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write(QByteArray(200000, 'x'));
    }
    const TestRecord rec = SampleRecord(20);
    FileError e;
    QVERIFY(WriteSheetPdf(rec, SampleSettings(), 0, Organisation, path, &e));
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    QVERIFY(bytes.startsWith("%PDF-1.4"));
    QVERIFY(bytes.trimmed().endsWith("%%EOF"));
    QVERIFY(!bytes.contains("xxxxxxxx"));
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{"TS000001.PDF"});

    // A folder that does not exist: told, nothing made.
    const QString nowhere = m_tmp.filePath(QStringLiteral("missing/TS000002.PDF"));
    QVERIFY(!WriteSheetPdf(rec, SampleSettings(), 0, Organisation, nowhere, &e));
    QCOMPARE(e.Path, nowhere);
    QVERIFY(!e.Description.isEmpty());
    QVERIFY(!QFileInfo::exists(nowhere));
}

void TstSheetPdf::proposedName_data()
{
    QTest::addColumn<QString>("test");
    QTest::addColumn<QString>("pdf");
    QTest::newRow("test file") << "/data/No3/TS01.CSE" << "/data/No3/TS01.PDF";
    QTest::newRow("small letters") << "/data/No3/ts01.cse" << "/data/No3/ts01.PDF";
    QTest::newRow("two dots") << "/data/No.3.CSE" << "/data/No.3.PDF";
    QTest::newRow("no extension") << "/data/TS01" << "/data/TS01.PDF";
    QTest::newRow("pumping test") << "/data/A.AQT" << "/data/A.PDF";
    QTest::newRow("not saved") << "" << "";
}

void TstSheetPdf::proposedName()
{
    QFETCH(QString, test);
    QTEST(SheetPdfPathFor(test), "pdf");
}

void TstSheetPdf::samePageAsPreview_data()
{
    QTest::addColumn<int>("form");
    QTest::addColumn<int>("page");
    QTest::newRow("2003 page 1") << 0 << 1;
    QTest::newRow("2003 page 2") << 0 << 2;
    QTest::newRow("1995 page 1") << 1 << 1;
    QTest::newRow("1995 page 2") << 1 << 2;
}

void TstSheetPdf::samePageAsPreview()
{
    QFETCH(int, form);
    QFETCH(int, page);
    const qint16 v = qint16(form);
    const TestRecord rec = SampleRecord(40, v);
    const QString pdf = write(rec, v, QStringLiteral("look%1-%2.pdf").arg(form).arg(page));
    const QImage written = pdfPage(pdf, page, 150);
    QVERIFY(!written.isNull());
    const QImage preview = previewPage(rec, v, page, 150);
    QVERIFY(qAbs(written.height() - preview.height()) <= 1);
    QCOMPARE(written.width(), preview.width());
    // Every stroke of the one lies on a stroke of the other; the lines differ
    // only in width (printer dots against screen pixels).
    QVERIFY2(unmatchedInk(written, preview) < 0.002, "written page has ink the preview lacks");
    QVERIFY2(unmatchedInk(preview, written) < 0.002, "preview has ink the written page lacks");
    // A fifth of a millimetre off is seen.
    const QImage shifted = previewPage(rec, v, page, 150, 0.2f);
    QVERIFY(unmatchedInk(written, shifted) > 0.005);
}

void TstSheetPdf::sheetsOnThreadsAtOnce()
{
    // Each sheet drawn alone, then all of them at once on as many threads.
    QVector<TestRecord> recs;
    for (int i = 0; i < 8; ++i) {
        TestRecord r = SampleRecord(10 + 7 * i, qint16(i % 2));
        r.PointName = QStringLiteral("No.%1").arg(i + 1);
        recs << r;
    }
    const AppSettings set = SampleSettings();
    auto bytesOf = [&](int i) { return withoutDate(SheetPdfBytes(recs[i], set, qint16(i % 2), Organisation)); };
    QVector<QByteArray> alone;
    for (int i = 0; i < recs.size(); ++i)
        alone << bytesOf(i);
    QVector<QByteArray> together(recs.size());
    std::vector<std::thread> threads;
    for (int i = 0; i < recs.size(); ++i)
        threads.emplace_back([&, i] { together[i] = bytesOf(i); });
    for (std::thread &t : threads)
        t.join();
    for (int i = 0; i < recs.size(); ++i) {
        QVERIFY(alone[i].startsWith("%PDF"));
        QVERIFY2(together[i] == alone[i], qPrintable(QString::number(i)));
    }
}

QTEST_MAIN(TstSheetPdf)
#include "tst_sheetpdf.moc"
