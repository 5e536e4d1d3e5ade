/*
 * Turns a test file into a TestRecord and a record back into "CST002" bytes. ReadTestFile decodes
 * the whole file, takes its first field and picks a layout: an AQ extension leads to readPumping,
 * otherwise the first field chooses readCst002 or readCst001. These pull fields in strict file
 * order through one Reader, which keeps the first failure for `err`. A read that fails part way
 * leaves the fields already read in the record. What a layout does not store is derived
 * afterwards: volumes for CS files, flow rates for AQ files.
 */
#include "testfile.h"
#include "cp932.h"
#include "fieldreader.h"
#include "numfmt.h"
#include "textfile.h"
#include "readings.h"

#include <charconv>
#include <cmath>

namespace {

const QString BrokenFile = QStringLiteral("ファイルの形式が正しくありません");
const QString TooManyReadings = QStringLiteral("データ数が最大データ数を超えています");

// Shortest text that reads back to the same single value; exponent forms in
// upper case ("1E-05") as older readers expect.
QString num(float v)
{
    // to_chars would write "inf" or "nan" here, which is no number for the file, so such a value
    // is stored as 0.
    if (!std::isfinite(v))
        v = 0;
    char buf[32];
    auto res = std::to_chars(buf, buf + sizeof buf, v);
    QString s = QString::fromLatin1(buf, int(res.ptr - buf));
    s.replace(QLatin1Char('e'), QLatin1Char('E'));
    return s;
}

// A text field between double quotes. The format has no escape for a quote:
// it becomes the full-width "＂". Line breaks are written as CR LF.
QString text(const QString &t, QString *lost)
{
    QString s = t;
    // A quote left in the text would end the field early and shift the fields after it. `lost` is
    // searched first, so fields sharing one list name the quote once.
    if (s.contains(QLatin1Char('"'))) {
        s.replace(QLatin1Char('"'), QChar(0xFF02));
        if (lost && !lost->contains(QLatin1Char('"')))
            *lost += QLatin1Char('"');
    }
    return QLatin1Char('"') + WithLineBreaks(s, QStringLiteral("\r\n")) + QLatin1Char('"');
}

// Undoes the CR LF of text(): line breaks inside a field are a plain LF in the record.
QString fromFileText(const QString &t)
{
    return WithLineBreaks(t, QStringLiteral("\n"));
}

// Wraps the field reader so that a failing field returns false and leaves a reason. The layout
// readers chain calls with ||, which stops at the first failure, so no later field is read from a
// wrong position.
struct Reader {
    FieldReader f;
    FileError *err;
    QString path;
    bool failed = false;

    Reader(const QString &content, FileError *e, const QString &p) : f(content), err(e), path(p) {}

    // The first failure wins; later calls leave `err` as it is. Returning false lets callers write
    // `return r.fail(...)`.
    bool fail(const QString &why)
    {
        if (!failed && err) {
            err->Path = path;
            err->Description = why;
        }
        failed = true;
        return false;
    }
    bool txt(QString *out)
    {
        QString s;
        if (!f.readText(&s))
            return fail(BrokenFile);
        *out = fromFileText(s);
        return true;
    }
    bool single(float *out) { return f.readSingle(out) || fail(BrokenFile); }
    bool integer(qint16 *out) { return f.readInteger(out) || fail(BrokenFile); }
    // Accepts 0..maxValue and leaves *out untouched otherwise. Units index tables such as
    // VolumeFactors[3][2], hence the limits 2 for quantity and 1 for time.
    bool code(qint16 *out, int maxValue)
    {
        qint16 v = 0;
        if (!integer(&v))
            return false;
        if (v < 0 || v > maxValue)
            return fail(BrokenFile);
        *out = v;
        return true;
    }
    bool skip(int n) { return f.skip(n) || fail(BrokenFile); }
};

// Reads triples of time, flow and level until the file ends, into rows 1 onward; row 0 stays the
// zero origin. A triple cut short fails the read, and ReadingCount then covers the complete rows
// before it.
bool readCstReadings(Reader &r, TestRecord &rec)
{
    auto &rows = rec.Readings;
    int i = 0;
    while (!r.f.atEnd()) {
        // With 101 rows maxData() is 100: the 100th triple passes, the 101st is refused before row
        // 101 would be addressed.
        if (i + 1 > rec.maxData())
            return r.fail(TooManyReadings);
        Reading &row = rows[size_t(i + 1)];
        float t = 0, fl = 0, w = 0;
        if (!r.single(&t) || !r.single(&fl) || !r.single(&w))
            return false;
        row.ElapsedTime = t;
        row.FlowRate = fl;
        row.WaterLevel = w;
        ++i;
        rec.ReadingCount = qint16(i);
    }
    return true;
}

// The order of fields mirrors the lines built in TestFileBytes. A field added or moved in one must
// change in the other too, or the values after it land in the wrong members.
bool readCst002(Reader &r, TestRecord &rec)
{
    if (!r.txt(&rec.SurveyName) || !r.txt(&rec.PointName) || !r.txt(&rec.TestDate) || !r.txt(&rec.TestTime)
        || !r.txt(&rec.Tester))
        return false;
    if (!r.single(&rec.SectionDepth[0]) || !r.single(&rec.SectionDepth[1]) || !r.code(&rec.TestMethod, 1)
        || !r.single(&rec.HoleDiameter) || !r.single(&rec.PipeTopHeight))
        return false;
    if (!r.single(&rec.EquilibriumLevel) || !r.code(&rec.EquilibriumTiming, 1) || !r.txt(&rec.Weather)
        || !r.code(&rec.AquiferClass, 1) || !r.code(&rec.QuantityUnit, 2) || !r.code(&rec.TimeUnit, 1))
        return false;
    if (!r.txt(&rec.BoundaryDistance[0]) || !r.txt(&rec.BoundaryDistance[1]))
        return false;
    if (!r.skip(5))  // line 6: results for the reader's eye only
        return false;
    if (!r.txt(&rec.Remarks))
        return false;
    return readCstReadings(r, rec);
}

bool readCst001(Reader &r, TestRecord &rec)
{
    if (!r.txt(&rec.SurveyName) || !r.txt(&rec.PointName) || !r.txt(&rec.TestDate) || !r.txt(&rec.TestTime)
        || !r.txt(&rec.Tester))
        return false;
    float a = 0, b = 0, d = 0, e = 0;
    qint16 u = 0;
    if (!r.single(&a) || !r.single(&b) || !r.code(&rec.TestMethod, 1) || !r.single(&d))
        return false;
    // Depths change sign and centimetres become metres to suit the record: a stored diameter of
    // 6.6 gives 0.066.
    rec.SectionDepth[0] = -a;
    rec.SectionDepth[1] = -b;
    rec.HoleDiameter = d / 100;
    if (!r.single(&e) || !r.txt(&rec.Weather) || !r.code(&rec.AquiferClass, 1) || !r.code(&u, 1))
        return false;
    rec.EquilibriumLevel = e / 100;
    // One code sets both units: 0 means cm3 and seconds, 1 means litres and minutes. Cubic metres
    // cannot occur in this layout, so the limit above is 1.
    rec.QuantityUnit = u;
    rec.TimeUnit = u;
    if (!r.txt(&rec.BoundaryDistance[0]) || !r.txt(&rec.BoundaryDistance[1]) || !r.skip(5))
        return false;
    if (!r.txt(&rec.Remarks))
        return false;
    if (!readCstReadings(r, rec))
        return false;
    // readCstReadings serves both CST layouts and stores levels as they stand in the file, so the
    // scaling waits until the rows are in: -150 becomes -1.5.
    for (int i = 1; i <= rec.ReadingCount; ++i)
        rec.Readings[size_t(i)].WaterLevel /= 100;
    return true;
}

// `first` is the field ReadTestFile has already consumed. It is either the "AQT001" header or, in
// the layout without one, the point name itself, so it must not be read again.
bool readPumping(Reader &r, TestRecord &rec, const QString &first)
{
    const bool header = first == QLatin1String("AQT001");
    if (header) {
        if (!r.txt(&rec.SurveyName) || !r.txt(&rec.PointName))
            return false;
    } else {
        rec.PointName = fromFileText(first);
    }
    float a = 0, b = 0, h = 0, w = 0, x = 0;
    qint16 n = 0, m = 0;
    if (!r.single(&a) || !r.single(&b))
        return false;
    rec.SectionDepth[0] = -a;
    rec.SectionDepth[1] = -b;
    if (!r.single(&h) || !r.single(&w) || !r.integer(&n) || !r.integer(&m) || !r.code(&rec.TestMethod, 1)
        || !r.single(&x))
        return false;
    rec.EquilibriumLevel = -h;
    // n counts the pairs to keep and m the pairs to pass over. A negative count would make the row
    // check and the skip below meaningless.
    if (n < 0 || m < 0)
        return r.fail(BrokenFile);
    if (header && !r.skip(9))
        return false;
    // Without the header the pairs go into rows 1..n, with it into rows 0..n-1.
    const int firstRow = header ? 0 : 1;
    // For maxData() 100, the header layout can hold 101 pairs (0 + 101 - 1 = 100) and the other
    // one 100.
    if (firstRow + n - 1 > rec.maxData())
        return r.fail(TooManyReadings);
    for (int j = 0; j < n; ++j) {
        Reading &row = rec.Readings[size_t(firstRow + j)];
        if (!r.single(&row.ElapsedTime) || !r.single(&row.Volume))
            return false;
        // The file gives one level for the whole test, so the rows filled here share it, with the
        // sign turned.
        row.WaterLevel = -w;
    }
    if (!r.skip(2 * m))
        return false;
    if (!header) {
        rec.ReadingCount = n;
        // The remarks and the survey name were added later: older files end before them.
        QString remarks, survey;
        // Uses the field reader directly, not r.txt(), so that an absent or unreadable text here
        // does not fail a file whose readings are already in.
        if (!r.f.atEnd() && r.f.readText(&remarks)) {
            rec.Remarks = fromFileText(remarks);
            if (!r.f.atEnd() && r.f.readText(&survey))
                rec.SurveyName = fromFileText(survey);
        }
    }
    // Two readings at the same time have no flow rate rather than an infinite one.
    DeriveFlowRates(rec, 2, rec.maxData());
    rec.Readings[0].FlowRate = 0;
    rec.Readings[1].FlowRate = 0;
    // Row 1 becomes the starting state, with no flow and the level at equilibrium. This has to
    // follow the pair loop, which may have put -w there.
    rec.Readings[1].WaterLevel = rec.EquilibriumLevel;
    rec.QuantityUnit = 1;
    rec.TimeUnit = 1;
    return true;
}

}  // namespace

QString FileExtension(const QString &path)
{
    const int dot = path.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : path.mid(dot + 1);
}

// Compares the first two letters, so "cst" and "CS1" both pass.
bool HasTestFileExtension(const QString &path)
{
    return FileExtension(path).left(2).toUpper() == QLatin1String("CS");
}

ReadResult ReadTestFile(TestRecord &rec, FileError *err)
{
    // Emptying the rows in place keeps the table's size, so maxData() remains the limit for the
    // read. It happens before the file is opened: a failed open also leaves the rows empty.
    for (Reading &r : rec.Readings)
        r = Reading();

    QByteArray bytes;
    if (!ReadFileBytes(rec.OpenPath, &bytes, err))
        return ReadResult::Error;
    Reader r(DecodeCp932(bytes), err, rec.OpenPath);

    QString first;
    if (!r.f.readText(&first)) {
        r.fail(BrokenFile);
        return ReadResult::Error;
    }

    // The extension decides before the first field does, because a file without a header starts
    // with a point name, which may be any text. The record counts as changed even when this read
    // fails.
    if (FileExtension(rec.OpenPath).left(2).toUpper() == QLatin1String("AQ")) {
        const bool ok = readPumping(r, rec, first);
        rec.DataChanged = true;
        return ok ? ReadResult::Ok : ReadResult::Error;
    }

    bool ok = false;
    if (first == QLatin1String("CST002"))
        ok = readCst002(r, rec);
    else if (first == QLatin1String("CST001"))
        ok = readCst001(r, rec);
    else {
        // No reason goes into `err` here; the caller has to tell this case by the result.
        rec.DataChanged = false;
        return ReadResult::UnknownHeader;
    }
    if (!ok)
        return ReadResult::Error;
    // CST files hold flow rates but no volumes. This needs ReadingCount, so it runs after the
    // layout reader.
    DeriveVolumes(rec, 1, rec.ReadingCount);
    rec.DataChanged = false;
    return ReadResult::Ok;
}

QByteArray TestFileBytes(const TestRecord &rec, QString *lost)
{
    QString quoteLost;
    const auto t = [&](const QString &s) { return text(s, &quoteLost); };
    const QChar c = QLatin1Char(',');
    QStringList lines;
    lines << t(QStringLiteral("CST002")) + c + t(rec.SurveyName);
    lines << t(rec.PointName) + c + t(rec.TestDate) + c + t(rec.TestTime) + c + t(rec.Tester);
    lines << num(rec.SectionDepth[0]) + c + num(rec.SectionDepth[1]) + c + QString::number(rec.TestMethod) + c
                 + num(rec.HoleDiameter) + c + num(rec.PipeTopHeight);
    lines << num(rec.EquilibriumLevel) + c + QString::number(rec.EquilibriumTiming) + c + t(rec.Weather) + c
                 + QString::number(rec.AquiferClass) + c + QString::number(rec.QuantityUnit) + c
                 + QString::number(rec.TimeUnit);
    lines << t(rec.BoundaryDistance[0]) + c + t(rec.BoundaryDistance[1]);
    // Both CST readers skip exactly five fields at this place, so the line must keep five, fillers
    // included.
    lines << t(FormatNumber(rec.FlowQ0 * 1000 / 60, QStringLiteral("0.00"))) + c + t(rec.KMantissaText) + c
                 + t(rec.KExponentText) + c + t(QStringLiteral("rese")) + c + t(QStringLiteral("rve"));
    lines << t(rec.Remarks);
    // Keeps the loop inside the table even if ReadingCount exceeds it. Row 0, the origin, is not
    // written.
    const int count = qMin<int>(rec.ReadingCount, rec.maxData());
    for (int i = 1; i <= count; ++i) {
        const Reading &r = rec.Readings[size_t(i)];
        lines << num(r.ElapsedTime) + c + num(r.FlowRate) + c + num(r.WaterLevel);
    }
    QString encLost;
    const QByteArray out = EncodeLines(lines, &encLost);
    if (lost)
        *lost = quoteLost + encLost;
    return out;
}

// `lost` is filled before the write is tried, so it is set even when the write fails.
bool WriteTestFile(TestRecord &rec, FileError *err, QString *lost)
{
    const QByteArray bytes = TestFileBytes(rec, lost);
    if (!WriteFileAtomic(rec.SavePath, bytes, err))
        return false;
    rec.DataChanged = false;
    return true;
}
