/*
 * Keeps the per-series boring data as one line of quoted fields per series and turns it into the
 * rows a delivery works on. Loading fills a table with the shared position first and reads the
 * file over it, so whatever the file lacks keeps the shared value. DeliveryRowsOf drops series
 * without a prefix but notes each one's set-up row, and TakeDeliveryRows uses that index to put
 * rows back. Reader and writer walk the fields in the same order, so a change to one needs the
 * same change in the other.
 */
#include "deliveryborings.h"
#include "record/numfmt.h"

#include <QFileInfo>
#include <QDir>
#include <QSet>

namespace {

// Both ends are included. The loops below share this pair, so moving an end also shifts the
// columns of the stored file.
constexpr int FirstBoringField = HyodaiField::LatitudeDegrees;
constexpr int LastBoringField = HyodaiField::LocalDL;

}  // namespace

QString QuotedField(QString text)
{
    // Inner quotes are doubled before the outer pair goes on, or the outer ones would be doubled
    // too: 5"A becomes "5""A".
    text.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + text + QLatin1Char('"');
}

bool IsBoringField(int hyodai) { return hyodai >= FirstBoringField && hyodai <= LastBoringField; }

QString BoringTableFileName() { return QStringLiteral("CNTBRG.DAT"); }

QString BoringTablePathBeside(const QString &setupPath)
{
    return QFileInfo(setupPath).dir().filePath(BoringTableFileName());
}

BoringTable BoringTableFrom(const ExchangeInfo &info)
{
    BoringTable table;
    for (BoringEntry &e : table.Row)
        e.Place = info;
    return table;
}

bool ReadBoringTable(BoringTable &table, const QString &path)
{
    if (!QFileInfo(path).isFile())
        return false;
    QStringList lines;
    if (!ReadTextLines(path, &lines))
        return false;
    // Lines beyond the last row are ignored, and rows without a line keep what the caller put
    // there.
    for (int i = 0; i < SourceRowCount && i < lines.size(); ++i) {
        const QStringList f = ListSetupFields(lines.at(i));
        BoringEntry &e = table.Row[i];
        int k = 0;
        if (k < f.size()) {
            bool ok = false;
            const int n = f.at(k).trimmed().toInt(&ok);
            // Text that is no number, or 10000, becomes 0, which DeliveryRowsOf later replaces by
            // the row's place.
            e.Number = ok && n >= 1 && n <= BoringNumberMax ? n : 0;
        }
        // k moves on even when the field is absent, so after a short line ends every later test
        // fails too and those fields stay untouched.
        if (++k < f.size())
            e.ExistingHole = f.at(k).trimmed() == QLatin1String("1");
        for (int h = FirstBoringField; h <= LastBoringField; ++h)
            if (++k < f.size())
                e.Place.Hyodai[h] = f.at(k);
        for (QString &code : e.Place.Code)
            if (++k < f.size())
                code = f.at(k);
    }
    return true;
}

QStringList BoringTableLines(const BoringTable &table)
{
    QStringList lines;
    for (const BoringEntry &e : table.Row) {
        QStringList f;
        // A number 0 is written as an empty field, which ReadBoringTable turns back into 0.
        f << QuotedField(e.Number > 0 ? QString::number(e.Number) : QString())
          << QuotedField(e.ExistingHole ? QStringLiteral("1") : QStringLiteral("0"));
        for (int h = FirstBoringField; h <= LastBoringField; ++h)
            f << QuotedField(e.Place.Hyodai[h]);
        for (const QString &code : e.Place.Code)
            f << QuotedField(code);
        lines << f.join(QLatin1Char(','));
    }
    return lines;
}

bool WriteBoringTable(const BoringTable &table, const QString &path, FileError *err, QString *lost)
{
    return WriteTextLines(path, BoringTableLines(table), err, lost);
}

BoringTable LoadBoringTable(const QString &setupPath, const ExchangeInfo &shared)
{
    BoringTable table = BoringTableFrom(shared);
    // The result can be ignored: a failed read leaves the shared positions in place.
    ReadBoringTable(table, BoringTablePathBeside(setupPath));
    return table;
}

QVector<DeliveryRow> DeliveryRowsOf(const ListSetup &setup, const BoringTable &table)
{
    QVector<DeliveryRow> rows;
    for (int i = 0; i < SourceRowCount; ++i) {
        const ListSource &s = setup.SourceRow[i];
        if (s.FilePrefix.isEmpty())
            continue;  // as in the list: a series without a prefix names no file
        const BoringEntry &e = table.Row[i];
        DeliveryRow r;
        r.SourceRow = i;
        r.Folder = s.Folder;
        r.FilePrefix = s.FilePrefix;
        // Counts only rows already taken: with prefixes in rows 0 and 2, row 2 gets 2. A set
        // number does not shift the count, so 2 followed by 0 gives 2 twice, which
        // DeliveryRowsProblem reports.
        r.BoringNumber = e.Number > 0 ? e.Number : int(rows.size()) + 1;
        r.ExistingHole = e.ExistingHole;
        r.Place = e.Place;
        rows << r;
    }
    return rows;
}

QVector<DeliveryRow> DeliveryRowsOf(const ListSetup &setup)
{
    ExchangeInfo none;
    ClearExchangeInfo(none, QString(), QString());
    return DeliveryRowsOf(setup, BoringTableFrom(none));
}

void TakeDeliveryRows(BoringTable &table, const QVector<DeliveryRow> &rows)
{
    for (const DeliveryRow &r : rows) {
        if (r.SourceRow < 0 || r.SourceRow >= SourceRowCount)
            continue;
        BoringEntry &e = table.Row[r.SourceRow];
        // A number that was 0 comes back as the one worked out for the row, and is fixed from then
        // on.
        e.Number = r.BoringNumber;
        e.ExistingHole = r.ExistingHole;
        for (int h = FirstBoringField; h <= LastBoringField; ++h)
            e.Place.Hyodai[h] = r.Place.Hyodai[h];
        for (int c = 0; c < ExchangeCodeCount; ++c)
            e.Place.Code[c] = r.Place.Code[c];
    }
}

QString DeliveryRowsProblem(const QVector<DeliveryRow> &rows)
{
    QSet<QString> names;
    for (const DeliveryRow &r : rows) {
        if (r.BoringNumber < 1 || r.BoringNumber > BoringNumberMax)
            return QStringLiteral("ボーリング番号は 1 から %1 までです。").arg(BoringNumberMax);
        // Names are compared, not numbers, so BRG0001 and BRG0001A may stand together.
        const QString name = BoringFolderName(r.BoringNumber, r.ExistingHole);
        if (names.contains(name))
            return QStringLiteral("ボーリングフォルダ %1 が二つの系列に付いています。").arg(name);
        names.insert(name);
    }
    return QString();
}

QString BoringFolderName(int number, bool existingHole)
{
    return QStringLiteral("BRG") + FormatNumber(number, QStringLiteral("0000"))
           + (existingHole ? QStringLiteral("A") : QString());
}

ExchangeInfo BoringExchangeInfo(const ExchangeInfo &shared, const DeliveryRow &row)
{
    ExchangeInfo info = shared;
    info.Hyodai[HyodaiField::FolderName] = BoringFolderName(row.BoringNumber, row.ExistingHole);
    for (int h = FirstBoringField; h <= LastBoringField; ++h)
        info.Hyodai[h] = row.Place.Hyodai[h];
    for (int c = 0; c < ExchangeCodeCount; ++c)
        info.Code[c] = row.Place.Code[c];
    return info;
}
