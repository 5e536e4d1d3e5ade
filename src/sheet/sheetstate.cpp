/*
 * Turns a test record, the settings and the paper size into a filled SheetState that drawing code
 * can read without further calculation. PrepareDataSheet drives the work: it resets the state,
 * takes offsets from the paper, lays out the grid of the chosen form, splits the readings into
 * pages and writes the texts into the cell table. The order matters, because the page split needs
 * the grid's row count and the cell texts need the Q0 stored in the record just before. Afterwards
 * the preview and printer setters overwrite the same fields in turn, so whichever ran last decides
 * how the sheet is drawn.
 */
#include "sheetstate.h"

#include <algorithm>
#include <cmath>

#include "canvas/canvas.h"
#include "canvas/paper.h"
#include "record/numfmt.h"
#include "record/readings.h"
#include "record/settings.h"
#include "record/tables.h"
#include "record/testrecord.h"

namespace {

// SheetState::cell returns a reference, so its out-of-range answer has to be an object that
// outlives the call.
const QString &emptyText()
{
    static const QString e;
    return e;
}

// Clamps before narrowing, so a large width cannot wrap to a negative one: 40000 gives 32767, and
// 0 or -3 gives 1.
qint16 atLeastOne(long long w)
{
    return qint16(qBound(1LL, w, 32767LL));
}

// Uses k directly as the index, so reading 1 is element 1. An index outside the list yields a
// shared default Reading, which lets callers ask for reading 1 of an empty test. A reference into
// the list holds only until Readings is resized.
const Reading &readingAt(const TestRecord &rec, int k)
{
    static const Reading zero;
    return (k >= 0 && k < int(rec.Readings.size())) ? rec.Readings[size_t(k)] : zero;
}

// RowY is not in ascending order of index: the chain from y[6] to y[9] and the chain from y[10] to
// y[12] both hang on the rows above and overlap. With these figures y[9] is 216 while y[10] is
// 202.2.
void fillGrids2003(SheetState &s)
{
    s.RowPitch = 4.7f;
    s.CondRowPitch = 4.5f;
    s.RowsPerPage = 26;
    const float x[13] = {0, 20, 33, 40, 60, 0, 65, 99, 145, 144, 178, 80, 0};
    for (int i = 0; i < 13; ++i)
        s.ColX[i] = x[i];
    // The zeros at 5 and 12 in the table are placeholders. Column 5 comes from column 11 (80 + 20
    // = 100) and column 12 from column 5 (175), so these two lines must keep their order.
    s.ColX[5] = s.ColX[11] + 20;
    s.ColX[12] = s.ColX[5] + 75;
    float *y = s.RowY;
    y[0] = 0;
    y[1] = 10;
    y[2] = 20;
    y[3] = 30;
    y[4] = y[3] + 31.5f;
    y[5] = y[4] + 18.5f;
    y[6] = y[4] + 19.5f;
    y[7] = y[6] + 50;
    y[8] = y[6] + 85;
    y[9] = y[8] + 50;
    // The reading table ends here, at 80 + 26 × 4.7 = 202.2; changing the pitch or the row count
    // moves the rows below it too.
    y[10] = y[5] + s.RowPitch * float(s.RowsPerPage);
    y[11] = y[10] + 7 * s.RowPitch;
    y[12] = y[11] + 34;
}

// RowsPerPage is 12 here, but readingsPerPage doubles it for this form, so a page takes 24
// readings. CondRowPitch is not set and keeps the zero from the reset.
void fillGrids1995(SheetState &s)
{
    s.RowPitch = 5.8f;
    s.RowsPerPage = 12;
    const float x[12] = {0, 20, 33, 40, 60, 16, 93, 120, 147, 153, 180, 166};
    for (int i = 0; i < 12; ++i)
        s.ColX[i] = x[i];
    s.ColX[12] = 0;
    float *y = s.RowY;
    y[0] = 0;
    y[1] = 10;
    y[2] = 20;
    y[3] = 30;
    y[4] = y[3] + 4 * s.RowPitch;
    y[5] = y[4] + 11.8f;
    y[8] = y[5] + s.RowPitch * float(s.RowsPerPage);
    y[9] = y[8] + 80;
    y[10] = y[5] + 29 * s.RowPitch;
    y[11] = y[10] + 31;
    // Rows 6 and 7 are measured upwards from y[10], which is 65 + 29 × 5.8 = 233.2, giving 141.2
    // and 221.2. They therefore have to follow it.
    y[6] = y[10] - 92;
    y[7] = y[10] - 12;
    y[12] = 0;
}

// Keeps the two depths in their stored order, whereas the section length beside it is an absolute
// difference: depths 5 and 3.5 still give a length of 1.5.
QString depthRange(const TestRecord &rec)
{
    return FormatNumber(rec.SectionDepth[0], QStringLiteral("0.00")) + QStringLiteral("～")
        + FormatNumber(rec.SectionDepth[1], QStringLiteral("0.00"));
}

// Reads rec.FlowQ0, so the caller must have stored the sheet's Q0 first. The steady level and head
// difference come from reading n, taken as the last one.
void fillCells2003(SheetState &s, const TestRecord &rec, int n)
{
    const Reading &last = readingAt(rec, n);
    const float length = std::fabs(rec.SectionDepth[1] - rec.SectionDepth[0]);
    auto row = [&s](int r, const QString &a, const QString &b, const QString &c,
                    const QString &d, const QString &e, const QString &f) {
        s.setCell(1, r, a);
        s.setCell(2, r, b);
        s.setCell(3, r, c);
        s.setCell(4, r, d);
        s.setCell(5, r, e);
        s.setCell(6, r, f);
    };
    row(3, QStringLiteral("試　験　方　法"), QString(), QStringLiteral("揚水／注水"),
        QStringLiteral("天　　　　　候"), QString(), rec.Weather);
    row(4, QStringLiteral("試験区間の深さ"), QStringLiteral("GL ｍ"), depthRange(rec),
        QStringLiteral("管 口 の 高 さ"), QStringLiteral("GL ｍ"),
        FormatNumber(rec.PipeTopHeight, QStringLiteral("0.00")));
    row(5, QStringLiteral("試験区間の長さ"), QStringLiteral("Ｌ ｍ"), FormatNumber(length, QStringLiteral("0.00")),
        QStringLiteral("上 部 隔 離 長"), QStringLiteral("Ｌ1' ｍ"), rec.BoundaryDistance[0]);
    row(6, QStringLiteral("平衡水位測定"), QString(), QStringLiteral("試験前／試験後"),
        QStringLiteral("下 部 隔 離 長"), QStringLiteral("Ｌ2' ｍ"), rec.BoundaryDistance[1]);
    row(7, QStringLiteral("平　衡　水　位"), QStringLiteral("h0 GL ｍ"),
        FormatNumber(rec.EquilibriumLevel, QStringLiteral("0.000")),
        QStringLiteral("試験区間の孔径"), QStringLiteral("Ｄ ｍ"), FormatNumber(rec.HoleDiameter, QStringLiteral("0.000")));
    row(8, QStringLiteral("定常時の流量"), QStringLiteral("Ｑ0 ｍ3/s"), GroupedFlowText(rec.FlowQ0),
        QStringLiteral("定常時の水位"), QStringLiteral("GL ｍ"), FormatNumber(last.WaterLevel, QStringLiteral("0.000")));
    row(9, QString(), QString(), QString(),
        QStringLiteral("定常時の水位差"), QStringLiteral("s0 ｍ"), FormatNumber(last.HeadDiff, QStringLiteral("0.000")));

    // The headings are stacked over several rows of the same column, so one heading's parts must
    // stay in consecutive rows.
    s.setCell(1, 10, QStringLiteral("経過時間"));
    s.setCell(1, 11, QStringLiteral("ｔ"));
    s.setCell(1, 12, QStringLiteral("ｓ"));
    s.setCell(2, 10, QStringLiteral("流 量 Ｑ"));
    s.setCell(2, 11, QString());
    s.setCell(2, 12, QStringLiteral("ｍ3/s"));
    s.setCell(3, 10, QStringLiteral("水位測定管内"));
    s.setCell(3, 11, QStringLiteral("水位　ｈ"));
    s.setCell(3, 12, QStringLiteral("ＧＬ　ｍ"));
    s.setCell(4, 10, QStringLiteral("水位差ｓ"));
    s.setCell(4, 11, QStringLiteral("(=h0-h)"));
    s.setCell(4, 12, QStringLiteral("ｍ"));
    s.setCell(5, 10, QStringLiteral("管内水位ｈ"));
    s.setCell(6, 10, QStringLiteral("(ｍ)"));
    s.setCell(5, 11, QStringLiteral("流量Ｑ　"));
    s.setCell(6, 11, QStringLiteral("ｍ3/s"));
    s.setCell(5, 13, QStringLiteral("透水係数 ｋ"));
    s.setCell(6, 13, QStringLiteral("m/s"));
}

// The record holds metres and m3/s, while this form prints centimetres and cm3/s: lengths are
// multiplied by 100 and Q0 by 1e6, so 0.0001234 is shown as 123.4.
void fillCells1995(SheetState &s, const TestRecord &rec, int n)
{
    const Reading &last = readingAt(rec, n);
    const float length = std::fabs(rec.SectionDepth[1] - rec.SectionDepth[0]);
    // Texts go into columns 1, 2, 3 and so on, so a blank in the middle of a list must be passed
    // as an empty QString to keep later texts in place. Ten texts fill a row; setCell would drop
    // an eleventh.
    auto row = [&s](int r, std::initializer_list<QString> texts) {
        int c = 1;
        for (const QString &t : texts)
            s.setCell(c++, r, t);
    };
    row(3, {QStringLiteral("試　験　方　法"), QString(), MethodNames(rec.TestMethod),
            QStringLiteral("試験開始時間"), QString(), rec.TestTime,
            QStringLiteral("天　　　　候"), QString(), rec.Weather});
    row(4, {QStringLiteral("試　験　区　間"), QStringLiteral("ｍ"), depthRange(rec),
            QStringLiteral("試験区間の長さ"), QStringLiteral("Ｌ cm"), FormatNumber(length * 100.0f, QStringLiteral("0.0")),
            QStringLiteral("試験区間の直径"), QStringLiteral("Ｄ cm"),
            FormatNumber(rec.HoleDiameter * 100.0f, QStringLiteral("0.0"))});
    row(5, {QStringLiteral("定常時の流量 "), QStringLiteral("Q0cm/s"), FormatNumber(rec.FlowQ0 * 1e6f, QStringLiteral("0.0")),
            QStringLiteral("定常時の水位差"), QStringLiteral("s0 cm"), FormatNumber(last.HeadDiff * 100.0f, QStringLiteral("0.0")),
            QStringLiteral("地　下　水　位"), QStringLiteral("h0 cm"),
            FormatNumber(rec.EquilibriumLevel * 100.0f, QStringLiteral("0.0"))});
    row(6, {QStringLiteral("帯 水 層 区 分"), QString(), SheetTitles(rec.AquiferClass, 2),
            QString(), QString(), QString(),
            QStringLiteral("透　水　係　数"), QStringLiteral("ｋcm/s"), rec.KText, QString()});

    s.setCell(1, 7, QStringLiteral("経過時間ｔ"));
    s.setCell(1, 8, QString());
    s.setCell(1, 9, TimeUnitNames(1, 0));
    s.setCell(2, 7, QStringLiteral("流　　量Ｑ"));
    s.setCell(2, 8, QString());
    s.setCell(2, 9, QStringLiteral("cm3/s"));
    s.setCell(3, 7, QStringLiteral("孔内水位ｈ"));
    s.setCell(3, 8, QString());
    s.setCell(3, 9, QStringLiteral("cm"));
    s.setCell(4, 7, QStringLiteral("地下水位との"));
    s.setCell(4, 8, QStringLiteral("水　位　差ｓ"));
    s.setCell(4, 9, QStringLiteral("cm"));
    s.setCell(5, 7, QStringLiteral("孔内水位ｈ"));
    s.setCell(5, 8, QStringLiteral("(cm)"));
    s.setCell(6, 7, QStringLiteral("流量Ｑ"));
    s.setCell(6, 8, QStringLiteral("cm3/s"));
}

}  // namespace

const QString &SheetState::cell(int c, int r) const
{
    if (c < 0 || c > 10 || r < 0 || r > 13)
        return emptyText();
    return Cells[c][r];
}

// A position outside the table is ignored without notice, so a wrong index shows up only as a
// missing text.
void SheetState::setCell(int c, int r, const QString &text)
{
    if (c >= 0 && c <= 10 && r >= 0 && r <= 13)
        Cells[c][r] = text;
}

// The answer for a page that does not exist has its end before its start, so a loop from first to
// last runs zero times.
std::pair<int, int> SheetState::pageRange(int page) const
{
    if (page < 1 || page > int(PageRanges.size()))
        return {1, 0};
    return {PageRanges[size_t(page - 1)].first, PageRanges[size_t(page - 1)].second};
}

// An index without a reading converts the default Reading instead of failing.
float SheetSeconds(const TestRecord &rec, int k)
{
    return ElapsedSeconds(rec, readingAt(rec, k).ElapsedTime);
}

float SheetFlowM3s(const TestRecord &rec, int k)
{
    // The sheet's Q0 and the last point of its flow curve agree with the
    // main window.
    return FlowCubicMetresPerSecond(rec, readingAt(rec, k).FlowRate);
}

QString GroupedFlowText(float q0)
{
    // The format gives seven decimals, which are cut into groups of 3, 3 and 1: 0.01 becomes
    // "0.0100000" and then "0.010,000,0". Changing the number of decimals means changing the cuts
    // below.
    const QString t = FormatNumber(q0, QStringLiteral("0.0000000"));
    const int dot = t.indexOf(QLatin1Char('.'));
    if (dot < 0)
        return t;  // not a number (infinite): shown as it came
    const QString d = t.mid(dot + 1);
    return t.left(dot) + QLatin1Char('.') + d.mid(0, 3) + QLatin1Char(',') + d.mid(3, 3)
        + QLatin1Char(',') + d.mid(6, 1);
}

// The label is a stored text, so call this again after each change of PageNo or PageCount.
void SetPageLabel(SheetState &s)
{
    if (s.PageCount <= 1)
        s.PageLabel.clear();
    else
        s.PageLabel = FormatNumber(int(s.PageNo), QStringLiteral("0")) + QLatin1Char('/')
            + FormatNumber(int(s.PageCount), QStringLiteral("0"));
}

// Adds half of the unprintable strip to each offset: paper 297 high with 287 printable gives a
// PageTop of 13 + 5 = 18. It relies on the base values that PrepareDataSheet stored, and sets the
// same seven fields as SetPrinterValues, so either call fully replaces the other.
void SetPreviewValues(SheetState &s)
{
    s.FontScale = s.PreviewFontScale;
    s.PageTop = 13 + s.HalfUnprintableHeight;
    s.PageLeft = s.PrintLeftBase + s.HalfUnprintableWidth;
    s.ThinFrameWidth = 1;
    s.ThickFrameWidth = 2;
    s.CurveWidth = 1;
    s.FlowCurveWidth = 2;
}

void SetPrinterValues(SheetState &s, const AppSettings &settings)
{
    s.FontScale = 1;
    s.ThinFrameWidth = atLeastOne(RoundHalfEven(settings.WakuWidth1));
    s.ThickFrameWidth = atLeastOne(RoundHalfEven(settings.WakuWidth2));
    s.PageTop = 13;
    s.PageLeft = s.PrintLeftBase;
    s.CurveWidth = atLeastOne(settings.GraphLineWid);
    s.FlowCurveWidth = atLeastOne(settings.QLineWid);
}

void PrepareDataSheet(SheetState &s, TestRecord &rec, const AppSettings &settings,
                      const SheetPaper &paper, float previewFontScale)
{
    // Starting from a fresh state clears texts, page ranges and scaled axes of an earlier sheet;
    // cells that the chosen form does not fill stay empty.
    s = SheetState();
    s.SheetVersion = settings.SheetVersion;

    // Puts a sheet 180 wide against the right edge with 5 to spare: a printable width of 200 gives
    // 15. Below 185 the result is negative.
    s.PrintLeftBase = float(paper.PrintableWidth - 180 - 5);
    s.HalfUnprintableWidth = float((paper.PaperWidth - paper.PrintableWidth) / 2);
    s.HalfUnprintableHeight = float((paper.PaperHeight - paper.PrintableHeight) / 2);
    s.PreviewFontScale = previewFontScale;

    if (s.SheetVersion == 0)
        fillGrids2003(s);
    else if (s.SheetVersion == 1)
        fillGrids1995(s);

    // A test without readings counts as one, so there is always a first page. Rounding up, 30
    // readings make two pages on either form: 1 to 26 and 27 to 30 at 26 per page, or 1 to 24 and
    // 25 to 30 at 24. Exactly 26 at 26 per page stay on one.
    const int n = qMax(1, int(rec.ReadingCount));
    const int perPage = qMax(1, s.readingsPerPage());
    s.PageCount = qint16((n - 1) / perPage + 1);
    s.PageRanges.clear();
    for (int p = 1; p <= s.PageCount; ++p)
        s.PageRanges.emplace_back(qint16(1 + (p - 1) * perPage), qint16(qMin(p * perPage, n)));

    s.setCell(1, 0, SheetTitles(s.SheetVersion, 0));
    s.setCell(2, 0, SheetTitles(s.SheetVersion, 1));
    s.setCell(1, 1, QStringLiteral("調査件名"));
    s.setCell(2, 1, rec.SurveyName);
    s.setCell(3, 1, QStringLiteral("試験年月日"));
    s.setCell(4, 1, rec.TestDate);
    s.setCell(1, 2, QStringLiteral("地点番号　(地盤高)"));
    s.setCell(2, 2, rec.PointName);
    s.setCell(3, 2, QStringLiteral("試　験　者"));
    s.setCell(4, 2, rec.Tester);

    if (s.SheetVersion == 0 || s.SheetVersion == 1) {
        // The sheet's Q0 is the last reading's flow rate in m3/s, as the
        // evaluation takes it.
        rec.FlowQ0 = SheetFlowM3s(rec, n);
        if (s.SheetVersion == 0)
            fillCells2003(s, rec, n);
        else
            fillCells1995(s, rec, n);
    }

    s.PageNo = 1;
    SetPageLabel(s);
    SetPreviewValues(s);
}

SheetPaper PaperOf(Canvas &printer)
{
    // The ratio of whole to printable size is taken while both are in twips, then applied to the
    // printable size in millimetres: 11906 / 11340 is about 1.05, so 200 mm printable means about
    // 210 mm of paper. A printable size of zero gives the ratio 1, avoiding a division by zero.
    SheetPaper p;
    printer.SetScaleMode(Canvas::ScaleTwips);
    const double w = printer.Width(), h = printer.Height();
    const double sw = printer.ScaleWidth(), sh = printer.ScaleHeight();
    const double rW = sw > 0 ? w / sw : 1, rH = sh > 0 ? h / sh : 1;
    printer.SetScaleMode(Canvas::ScaleMillimetres);
    p.PrintableWidth = printer.ScaleWidth();
    p.PrintableHeight = printer.ScaleHeight();
    p.PaperWidth = p.PrintableWidth * rW;
    p.PaperHeight = p.PrintableHeight * rH;
    // The codes of the paper the printer reports: 9 for A4, 1 for portrait.
    const bool a4 = std::fabs(std::min(p.PaperWidth, p.PaperHeight) - 210) < 1
        && std::fabs(std::max(p.PaperWidth, p.PaperHeight) - 297) < 1;
    // The shorter and longer sides are compared separately, so A4 is recognised lying sideways as
    // well: 297 by 210 gives the A4 code with orientation 2. Other sizes give 0, and a square
    // sheet counts as portrait.
    p.PaperSize = a4 ? PaperSizeA4 : 0;
    p.Orientation = p.PaperHeight >= p.PaperWidth ? PortraitOrientation : 2;
    return p;
}
