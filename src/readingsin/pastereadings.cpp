/*
 * Pastes a block of cell texts into a record's readings and turns readings back into clipboard
 * text. Each pasted row is mapped to grid columns by PasteColumns, parsed into a small per-column
 * array, checked against the row before it, and only then stored through the setters. The first
 * row that fails a check ends the paste, so the rows above it stay stored and the outcome says
 * where and why it stopped.
 */
#include "pastereadings.h"
#include "clipboardrows.h"
#include "record/readings.h"

#include <cmath>

QList<int> PasteColumns(int startColumn, int width)
{
    QList<int> columns;
    // A block that reaches the level column maps one to one: width 3 from column 1 gives 1, 2, 3.
    // A narrower one skips a quantity column: width 3 from column 0 gives 0, 1, 3, and width 2
    // from column 1 gives 1, 3.
    if (width >= 4 - startColumn || startColumn == 3) {
        for (int c = startColumn; c < 4 && columns.size() < width; ++c)
            columns << c;
        return columns;
    }
    if (startColumn == 0) {
        columns << 0;
        if (width >= 2)
            columns << 1;
        if (width >= 3)
            columns << 3;
    } else {
        columns << startColumn;
        if (width >= 2)
            columns << 3;
    }
    return columns;
}

PasteOutcome PasteReadings(TestRecord &rec, int startRow, int startColumn, const QList<QStringList> &rows, int lastRow)
{
    PasteOutcome out;
    out.FirstRow = startRow;
    // One below the first row, so that rows() gives 0 until a row has been stored.
    out.LastRow = startRow - 1;
    lastRow = qMin(lastRow, rec.maxData());
    for (int i = 0; i < rows.size() && startRow + i <= lastRow; ++i) {
        const int r = startRow + i;
        if (r < 1)
            continue;
        const QStringList &cells = rows[i];
        const QList<int> columns = PasteColumns(startColumn, int(cells.size()));
        float value[4] = {};
        bool given[4] = {};
        QString noNumber;
        for (int k = 0; k < columns.size(); ++k) {
            const QString cell = cells[k].trimmed();
            if (!cell.isEmpty() && !CellIsNumber(cell) && noNumber.isNull())
                noNumber = cell;
            value[columns[k]] = CellNumber(cell);
            given[columns[k]] = true;
        }
        if (!noNumber.isNull()) {
            out.Stop = PasteOutcome::NoNumber;
            out.StopRow = r;
            out.StopText = noNumber;
            break;
        }
        Reading &rd = rec.Readings[size_t(r)];
        const float before = rec.Readings[size_t(r - 1)].ElapsedTime;
        // Row 1 has no predecessor and may start at 0. Elsewhere an equal time is refused too: 30
        // after 30 ends the paste.
        if (given[0] && (r == 1 ? value[0] < 0 : !(value[0] > before))) {
            out.Stop = PasteOutcome::TimeNotAfter;
            out.StopRow = r;
            break;
        }
        const float time = given[0] ? value[0] : rd.ElapsedTime;
        if (given[3] && r > 1 && time == 0) {
            out.Stop = PasteOutcome::NoTime;
            out.StopRow = r;
            break;
        }
        // The other view of the quantity, as SetFlowRate and SetVolume derive it.
        const float step = time - before;
        // A step of 0 or less would make the division meaningless, so it is not tested. With a
        // step of 10, a flow rate of 1e38 gives 1e39, which a float cannot hold.
        if (step > 0 && ((given[1] && !std::isfinite(value[1] * step)) || (given[2] && !std::isfinite(value[2] / step)))) {
            out.Stop = PasteOutcome::NotFinite;
            out.StopRow = r;
            break;
        }
        // Nothing is written before this point, which keeps a refused row untouched. The time goes
        // first because flow rate and volume are derived from each other over the time step.
        if (given[0])
            SetElapsedTime(rec, r, value[0]);
        if (given[1])
            SetFlowRate(rec, r, value[1]);
        // Both columns of a copied row agree; a volume the flow rate does
        // not give is the one the user meant, as when typed after it.
        if (given[2] && !(given[1] && rd.Volume == value[2]))
            SetVolume(rec, r, value[2]);
        if (given[3])
            rd.WaterLevel = value[3];
        out.LastRow = r;
    }
    return out;
}

QString CopyReadings(const TestRecord &rec, int firstRow, int lastRow, const QStringList &heads)
{
    QList<QStringList> rows;
    rows << heads;
    // The range is clamped to the table's rows from 1 on; an empty range gives the heads alone.
    for (int r = qMax(1, firstRow); r <= qMin(lastRow, rec.maxData()); ++r) {
        const Reading &rd = rec.Readings[size_t(r)];
        rows << QStringList{CellText(rd.ElapsedTime), CellText(rd.FlowRate), CellText(rd.Volume), CellText(rd.WaterLevel)};
    }
    return JoinClipboardRows(rows);
}
