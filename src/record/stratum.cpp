#include "stratum.h"
#include "cp932.h"
#include "fieldreader.h"
#include "numfmt.h"

#include <QFileInfo>

void ClearStratumRows(StratumTable &table)
{
    for (int r = 1; r <= StratumSpareRow; ++r)
        table.Rows[r] = StratumRow();
}

namespace {
// The first line of a stratum file that would give empty or wrong strata.
// A line holds a depth and a quoted name; the named strata go down.
StratumFileFault firstFault(const QString &text)
{
    StratumFileFault fault;
    const QStringList lines = SplitLines(text);
    float above = 0;
    for (int i = 0; i < lines.size(); ++i) {
        if (lines.at(i).trimmed().isEmpty())
            continue;
        FieldReader line(lines.at(i));
        float depth = 0;
        QString name;
        if (!line.readSingle(&depth) || !line.readText(&name) || !line.atEnd()) {
            fault.Line = i + 1;
            fault.What = QStringLiteral("深度と地層名の行ではありません。");
            return fault;
        }
        if (name.isEmpty() || depth == 0)
            continue;
        if (depth <= above) {
            fault.Line = i + 1;
            fault.What = QStringLiteral("深度が上の地層より浅いか同じです。");
            return fault;
        }
        above = depth;
    }
    return fault;
}
}  // namespace

QString StratumFileFaultText(const QString &path, const StratumFileFault &fault)
{
    return path + QStringLiteral("\n%1 行目：").arg(fault.Line) + fault.What;
}

QString StratumFaultConsequence()
{
    return QStringLiteral("\n\n地層区分が正しくないおそれがあります。");
}

bool ReadStratumFile(StratumTable &table, FileError *err, StratumFileFault *fault)
{
    if (table.FileName.isEmpty() || !QFileInfo(table.FileName).isFile())
        return false;
    QByteArray bytes;
    if (!ReadFileBytes(table.FileName, &bytes, err))
        return false;
    ClearStratumRows(table);
    const QString text = DecodeCp932(bytes);
    if (fault)
        *fault = firstFault(text);
    // Records are depth, name pairs; the reader takes fields across line ends,
    // so a record is two fields whatever the line breaks.
    FieldReader reader(text);
    for (int r = 1; r <= StratumSpareRow && !reader.atEnd(); ++r) {
        QString depthText, name;
        if (!reader.readText(&depthText))
            break;
        reader.readText(&name);
        table.Rows[r].Depth = float(LeadingNumber(depthText));
        table.Rows[r].Name = name;
    }
    return true;
}

namespace {
// The shortest plain decimal that reads back as the same single ("2.5",
// "0.25", "12"), with a zero before the point for depths below 1.
QString depthText(float depth)
{
    if (depth == 0)
        return QStringLiteral("0");
    for (int decimals = 0; decimals <= 9; ++decimals) {
        const QString s = QString::number(double(depth), 'f', decimals);
        if (s.toFloat() == depth)
            return s;
    }
    return QString::number(double(depth), 'f', 9);
}

// The file form cannot hold a double quote inside a name; the full-width
// quote keeps the name readable and the file reading back as written.
QString quotedName(const QString &name)
{
    QString n = name;
    n.replace(QLatin1Char('"'), QChar(0xFF02));
    return QLatin1Char('"') + n + QLatin1Char('"');
}
}  // namespace

QStringList StratumFileLines(const StratumTable &table)
{
    QStringList lines;
    for (int r = 1; r <= StratumRowCount; ++r) {
        const StratumRow &row = table.Rows[r];
        lines << depthText(row.Depth) + QLatin1Char(',') + quotedName(row.Name);
    }
    return lines;
}

bool WriteStratumFile(const StratumTable &table, FileError *err, QString *lost)
{
    return WriteTextLines(table.FileName, StratumFileLines(table), err, lost);
}

QString StratumAt(const StratumTable &table, float depth, StratumSide side)
{
    QString last;
    for (int r = 1; r <= StratumRowCount; ++r) {
        const StratumRow &row = table.Rows[r];
        if (row.Name.isEmpty())
            continue;
        const bool stops = side == StratumSide::Top ? row.Depth > depth : row.Depth >= depth;
        if (stops)
            return row.Name;
        last = row.Name;
    }
    return last;
}

void InsertStratumRow(StratumTable &table, int r)
{
    if (r < 1 || r > StratumRowCount)
        return;
    for (int i = StratumSpareRow; i > r; --i)
        table.Rows[i] = table.Rows[i - 1];
}

void DeleteStratumRow(StratumTable &table, int r)
{
    if (r < 1 || r > StratumRowCount)
        return;
    for (int i = r; i < StratumSpareRow; ++i)
        table.Rows[i] = table.Rows[i + 1];
    table.Rows[StratumSpareRow] = StratumRow();
}

QString WithClmExtension(const QString &path)
{
    const int slash = path.lastIndexOf(QLatin1Char('/'));
    const int dot = path.lastIndexOf(QLatin1Char('.'));
    if (dot <= slash)  // the point, if any, belongs to a folder name
        return path + QStringLiteral(".CLM");
    if (path.mid(dot + 1) == QLatin1String("CLM"))
        return path;
    return path.left(dot + 1) + QStringLiteral("CLM");
}

QStringList DefaultStratumNames()
{
    return {QStringLiteral("粘性土"), QStringLiteral("砂質土"), QStringLiteral("礫混り土"),
            QStringLiteral("軟岩"),   QStringLiteral("中硬岩"), QStringLiteral("硬岩"),
            QStringLiteral("移動層"), QStringLiteral("不動層"), QStringLiteral("移動岩塊"),
            QStringLiteral("基岩")};
}

bool EnsureStratumNameFile(const QString &path, FileError *err)
{
    if (QFileInfo::exists(path))
        return true;
    return WriteStratumNames(path, DefaultStratumNames(), err);
}

QStringList ReadStratumNames(const QString &path)
{
    QStringList lines;
    QStringList names;
    if (!ReadTextLines(path, &lines))
        return names;
    for (QString line : lines) {
        line = line.trimmed();
        // One quoted name per line: only the outer quotes are the file's.
        if (line.startsWith(QLatin1Char('"')))
            line.remove(0, 1);
        if (line.endsWith(QLatin1Char('"')))
            line.chop(1);
        if (line.isEmpty())
            continue;
        names << line;
        if (names.size() == StratumNameLimit)
            break;
    }
    return names;
}

bool WriteStratumNames(const QString &path, const QStringList &names, FileError *err, QString *lost)
{
    QStringList lines;
    // Only the outer quotes are the file's, so a name may hold a quote itself.
    for (const QString &n : names)
        if (!n.isEmpty())
            lines << QLatin1Char('"') + n + QLatin1Char('"');
    return WriteTextLines(path, lines, err, lost);
}

void PromoteStratumName(QStringList &names, const QString &nameText)
{
    // A copy: the name may be one of the list's own entries, which the
    // removal below destroys.
    const QString name = nameText;
    if (name.isEmpty() || (!names.isEmpty() && names.first() == name))
        return;
    const bool known = names.removeOne(name);
    names.prepend(name);
    if (!known)
        while (names.size() > StratumNameLimit)
            names.removeLast();
}
