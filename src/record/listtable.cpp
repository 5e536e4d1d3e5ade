/*
 * Compiles the results of numbered test files into a table and lays it out as fixed-pitch text.
 * The setup file supplies a title and source rows; CompileList walks those rows, reads and
 * evaluates one test after another in a single reused record, and appends the cells MakeListRow
 * formats. ListTextFileLines then joins the cells under the headings. MakeListRow takes k from the
 * texts EvaluateTest leaves in the record, so evaluation has to come first. Cells carry their own
 * padding, so their widths and the heading texts must be changed together.
 */
#include "listtable.h"
#include "cp932.h"
#include "evaluate.h"
#include "numfmt.h"
#include "readings.h"
#include "settings.h"
#include "stratum.h"
#include "tables.h"
#include "testfile.h"
#include "testrecord.h"

#include <QFileInfo>
#include <cmath>
#include <cstdlib>

QString DefaultListTitle() { return QStringLiteral("表　　現場透水試験結果一覧"); }
QString ListStatusIdle() { return QStringLiteral(" 印刷待機中"); }
// Both k cells together keep the width of a real value. In columns, "1.23×10" is 8 and "-6" is 2;
// here the dash with its blanks is 8 and the exponent 2. The E pair gives 4 + 3 against 5 + 2 for
// "1.23E" and "-6".
QString MissingKMantissa() { return QStringLiteral("    －  "); }
QString MissingKExponent() { return QStringLiteral("  "); }
QString MissingKMantissaE() { return QStringLiteral("  －"); }
QString MissingKExponentE() { return QStringLiteral("   "); }
// Nine columns, counting the wide dash as two, the same as the cells ListFlowCell makes for a
// one-digit exponent.
QString MissingFlowCell() { return QStringLiteral("    －   "); }

// --- "CNTLIST.DAT" ---------------------------------------------------------

QStringList ListSetupFields(const QString &line)
{
    // Splits one line at its commas, accepting both doubled quotes and stray single ones inside a
    // quoted field. An empty line gives no fields at all, while a line of blanks gives one empty
    // field.
    QStringList fields;
    const int n = line.size();
    int pos = 0;
    auto closes = [&](int i) {  // a quote that ends its field
        int j = i + 1;
        while (j < n && line.at(j) == QLatin1Char(' '))
            ++j;
        // A quote closes its field only when a comma or the end of the line follows, blanks aside.
        // In "a "b" c",x the quotes around b therefore stay in the text, and the one after c
        // closes.
        return j >= n || line.at(j) == QLatin1Char(',');
    };
    while (pos < n) {
        while (pos < n && line.at(pos) == QLatin1Char(' '))
            ++pos;
        QString field;
        if (pos < n && line.at(pos) == QLatin1Char('"')) {
            ++pos;
            while (pos < n) {
                const QChar c = line.at(pos);
                if (c == QLatin1Char('"')) {
                    if (closes(pos)) {
                        ++pos;
                        break;
                    }
                    // A doubled quote stands for one and is consumed as a pair, so its second half
                    // is not tested as a closing quote: "a"",b" reads as the single field a",b.
                    if (pos + 1 < n && line.at(pos + 1) == QLatin1Char('"')) {
                        field += QLatin1Char('"');
                        pos += 2;
                        continue;
                    }
                }
                field += c;
                ++pos;
            }
            while (pos < n && line.at(pos) != QLatin1Char(','))
                ++pos;
        } else {
            const int start = pos;
            while (pos < n && line.at(pos) != QLatin1Char(','))
                ++pos;
            field = line.mid(start, pos - start).trimmed();
        }
        fields << field;
        if (pos < n)
            ++pos;  // the comma
        // The loop ends once the last comma is passed, so the empty field behind it is added here:
        // "A,," gives A and two empty fields.
        if (pos == n && line.endsWith(QLatin1Char(',')))
            fields << QString();
    }
    return fields;
}

bool LoadListSetup(ListSetup &setup, const QString &path)
{
    // Both early returns come before the first assignment, so a failed load leaves the setup as it
    // was.
    if (!QFileInfo(path).isFile())
        return false;
    QStringList lines;
    if (!ReadTextLines(path, &lines))
        return false;
    if (!lines.isEmpty()) {
        const QStringList f = ListSetupFields(lines.at(0));
        if (!f.isEmpty())
            setup.ListTitle = f.at(0);
    }
    for (int i = 0; i < SourceRowCount && i + 1 < lines.size(); ++i) {
        const QStringList f = ListSetupFields(lines.at(i + 1));
        ListSource &row = setup.SourceRow[i];
        if (f.size() > 0)
            row.Folder = f.at(0);
        if (f.size() > 1)
            row.FilePrefix = f.at(1);
        if (f.size() > 2)
            row.StratumFile = f.at(2);
    }
    return true;
}

static QString quoted(const QString &text)
{
    QString t = text;
    // Doubling is what ListSetupFields undoes on loading: a"b is stored as "a""b".
    t.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + t + QLatin1Char('"');
}

QStringList ListSetupFileLines(const ListSetup &setup)
{
    QStringList lines;
    lines << quoted(setup.ListTitle);
    // Unused rows are written too, because a row is recognised on loading only by its line
    // position.
    for (const ListSource &row : setup.SourceRow)
        lines << quoted(row.Folder) + QLatin1Char(',') + quoted(row.FilePrefix) + QLatin1Char(',')
                     + quoted(row.StratumFile);
    return lines;
}

bool SaveListSetup(const ListSetup &setup, const QString &path, FileError *err, QString *lost)
{
    return WriteTextLines(path, ListSetupFileLines(setup), err, lost);
}

// --- cells -----------------------------------------------------------------

QString ListHoleName(const QString &pointName)
{
    QString name = pointName;
    // Whichever blank comes first ends the name, ASCII or ideographic: "B-1 No.3" gives "B-1". A
    // name that starts with a blank becomes empty.
    const int space = name.indexOf(QLatin1Char(' '));
    if (space >= 0)
        name.truncate(space);
    const int wide = name.indexOf(QChar(0x3000));
    if (wide >= 0)
        name.truncate(wide);
    return name;
}

QString RightAligned(const QString &text, int width)
{
    // Text longer than the width is not cut; it pushes the later columns to the right.
    return text.rightJustified(width, QLatin1Char(' '));
}

QString ListFlowCell(float flow, qint16 testMethod)
{
    const QString f = FormatNumber(TypedDecimal(flow), QStringLiteral("0.00E+0"));
    // Method 1 puts the flow in brackets. "1.23E-4" becomes "(1.23E-4)" here and " 1.23E-4 "
    // below, nine columns either way, with the digits in the same place.
    if (testMethod == 1)
        return QString(qMax(0, 7 - int(f.size())), QLatin1Char(' ')) + QLatin1Char('(') + f
               + QLatin1Char(')');
    return RightAligned(f, 8) + QLatin1Char(' ');
}

QString ListFolderWithSeparator(const QString &folder)
{
    // An empty folder stays empty, as a lone "/" would turn a relative path into one from the
    // root.
    if (folder.isEmpty() || folder.endsWith(QLatin1Char('/')))
        return folder;
    return folder + QLatin1Char('/');
}

QString ListTestFilePath(const QString &folder, const QString &prefix, int number)
{
    return ListFolderWithSeparator(folder) + prefix + FormatNumber(number, QStringLiteral("00"))
           + QStringLiteral(".CSE");
}

ListRow MakeListRow(const TestRecord &rec, const StratumTable *stratum, bool flowPerMetre,
                    bool exponentE)
{
    ListRow row;
    const QString depthPattern = QStringLiteral("0.00");
    row.Cell[0] = ListHoleName(rec.PointName);
    row.Cell[1] = RightAligned(FormatNumber(rec.SectionDepth[0], depthPattern), 6) + QChar(0xFF5E);
    row.Cell[2] = RightAligned(FormatNumber(rec.SectionDepth[1], depthPattern), 6);

    // The last valid reading is the steady one.
    const int last = qBound(0, int(rec.ReadingCount), rec.maxData());
    const Reading &steady = rec.Readings[size_t(last)];
    // The flow is computed from the reading and not taken from FlowQ0, which ClearTestResults sets
    // to 0 when the evaluation gives no result. Such a test still shows its flow beside an empty
    // k.
    float qFlow = FlowCubicMetresPerSecond(rec, steady.FlowRate);
    bool flowKnown = true;
    if (flowPerMetre) {
        const float length = std::fabs(rec.SectionDepth[1] - rec.SectionDepth[0]);
        // A section of no length has no flow per metre.
        if (length > 0)
            qFlow = qFlow / length;
        else
            flowKnown = false;
    }
    // Dividing by a very short section can overflow a float, and the cell then shows the dash as
    // well.
    row.Cell[3] = flowKnown && std::isfinite(qFlow) ? ListFlowCell(qFlow, rec.TestMethod)
                                                   : MissingFlowCell();

    if (rec.KMantissaText.isEmpty()) {
        row.Cell[4] = exponentE ? MissingKMantissaE() : MissingKMantissa();
        row.Cell[5] = exponentE ? MissingKExponentE() : MissingKExponent();
    } else {
        row.Cell[4] = rec.KMantissaText
                      + (exponentE ? QStringLiteral("E") : QStringLiteral("×10"));
        row.Cell[5] = rec.KExponentText;
    }
    row.Cell[6] = RightAligned(FormatNumber(steady.WaterLevel, depthPattern), 6);
    row.Cell[7] = RightAligned(FormatNumber(rec.EquilibriumLevel, depthPattern), 6);

    if (stratum) {
        // A section that starts and ends in the same stratum shows the name once, otherwise both
        // names joined as a range. Without a table the cell stays empty.
        const QString a = StratumAt(*stratum, rec.SectionDepth[0], StratumSide::Top);
        const QString b = StratumAt(*stratum, rec.SectionDepth[1], StratumSide::Bottom);
        row.Cell[8] = a == b ? a : a + QChar(0xFF5E) + b;
    }
    return row;
}

// --- compilation -------------------------------------------------------------

namespace {
// Results of the previous file must not pass for this file's when its
// evaluation stops before it reaches them.
}  // namespace

void CompileList(ListSetup &setup, ListTable &table, TestRecord &rec, StratumTable &stratum,
                 const AppSettings &settings, int kind, const ListStatus &status)
{
    table.HoleNameWidth = 0;
    table.ListRowCount = 0;
    table.Rows.clear();
    table.SkippedFiles.clear();
    table.UnreadStratumFiles.clear();
    table.FaultyStratumFiles.clear();
    QStringList faultyPaths;
    const bool exponentE = kind == 1 && settings.KExponent == 1;
    for (ListSource &source : setup.SourceRow) {
        if (source.FilePrefix.isEmpty())
            continue;
        bool hasStratum = !source.StratumFile.isEmpty();
        if (hasStratum) {
            // The file name travels inside the table object, so it must be set before the read.
            stratum.FileName = source.StratumFile;
            // Without its own stratum file a series must not show the strata of
            // the series before it: its stratum cells stay empty.
            StratumFileFault fault;
            if (!ReadStratumFile(stratum, nullptr, &fault)) {
                table.UnreadStratumFiles << source.StratumFile;
                hasStratum = false;
            } else if (fault.isSet() && !faultyPaths.contains(source.StratumFile)) {
                // Several rows may name the same stratum file; its fault is reported once, but an
                // unreadable file is listed for each row that names it.
                faultyPaths << source.StratumFile;
                table.FaultyStratumFiles << StratumFileFaultText(source.StratumFile, fault);
            }
        }
        // The completed folder is stored back into the caller's setup, so a later save writes it
        // with the separator.
        source.Folder = ListFolderWithSeparator(source.Folder);
        for (int n = 0; n < ListFilesPerRow; ++n) {
            const QString number = FormatNumber(n, QStringLiteral("00"));
            const QString path = source.Folder + source.FilePrefix + number + QStringLiteral(".CSE");
            if (status)
                status(source.FilePrefix + number + QStringLiteral(".CSE の計算中"));
            // Numbers may have gaps: an absent file is passed over silently, and only one that
            // exists but fails to read goes into SkippedFiles.
            if (QFileInfo(path).isFile()) {
                rec.OpenPath = path;
                // EvaluateTest returns without touching the results when the data limit is below
                // 1, so they are emptied beforehand.
                ClearTestResults(rec);
                // A file that cannot be read (or is no test file at all) gets no
                // row rather than the values of the file before it.
                if (ReadTestFile(rec) == ReadResult::Ok) {
                    EvaluateTest(rec, settings);
                    const ListRow row = MakeListRow(rec, hasStratum ? &stratum : nullptr,
                                                    setup.FlowPerMetre, exponentE);
                    // This width counts characters; the text file measures its own in display
                    // columns.
                    table.HoleNameWidth = qMax<qint16>(table.HoleNameWidth,
                                                      qint16(row.Cell[0].size()));
                    table.Rows.append(row);
                    ++table.ListRowCount;
                } else {
                    table.SkippedFiles << path;
                }
            }
            if (status)
                status(ListStatusIdle());
        }
    }
}

// --- text file -------------------------------------------------------------

namespace {
// The text file is read in a fixed-pitch view, where a character of two
// bytes in code page 932 (kanji, "－", "×") takes two columns.
int displayColumns(const QString &text)
{
    return int(EncodeCp932(text).size());
}

QString paddedToColumns(const QString &text, int columns)
{
    return text + QString(qMax(0, columns - displayColumns(text)), QLatin1Char(' '));
}
}  // namespace

QStringList ListTextFileLines(const ListSetup &setup, const ListTable &table)
{
    // The hole-name column is as wide as the widest name shows.
    int width = 0;
    for (int r = 0; r < table.ListRowCount && r < table.Rows.size(); ++r)
        width = qMax(width, displayColumns(table.Rows.at(r).Cell[0]));
    QStringList lines;
    lines << setup.ListTitle;
    // The heading "孔番" takes four columns itself, hence width - 4, held at zero for narrower
    // names.
    lines << QStringLiteral("孔番") + QString(qMax(0, width - 4), QLatin1Char(' '))
                 + QStringLiteral("      試験深度   揚(注)水量  透水係数  定常水位  回復水位  地層区分");
    lines << QString(width, QLatin1Char(' '))
                 + (setup.FlowPerMetre
                        ? QStringLiteral("       (GL m)     (m3/sec/m) k(m/sec)   (GL m)    (GL m)")
                        : QStringLiteral("       (GL m)      (m3/sec)  k(m/sec)   (GL m)    (GL m)"));
    for (int r = 0; r < table.ListRowCount && r < table.Rows.size(); ++r) {
        const QString *c = table.Rows.at(r).Cell;
        lines << paddedToColumns(c[0], width) + QStringLiteral("  ") + c[1] + c[2]
                     + QStringLiteral("  ") + c[3] + QStringLiteral("  ") + c[4] + c[5]
                     + QStringLiteral("   ") + c[6] + QStringLiteral("    ") + c[7]
                     + QStringLiteral("   ") + c[8];
    }
    return lines;
}

bool WriteListTextFile(const QString &path, const ListSetup &setup, const ListTable &table,
                       FileError *err, QString *lost)
{
    return WriteTextLines(path, ListTextFileLines(setup, table), err, lost);
}
