#pragma once
// A block of cells pasted into the readings from a row and a column onward,
// stored as typing would store it, cell by cell.
#include <QList>
#include <QStringList>
#include "record/testrecord.h"

// Columns of the grid: 0 elapsed time, 1 flow rate, 2 volume, 3 level.
// The grid columns a block `width` cells wide fills from `startColumn`.
// Flow rate and volume are two views of one quantity, so a block narrower
// than the four columns has one quantity cell: the column the paste starts
// in (time: the flow rate), and the cell after it goes to the level.
QList<int> PasteColumns(int startColumn, int width);

struct PasteOutcome {
    // NoNumber: a cell of the row is text that reads as no number ("NaN",
    // "1e400", "abc"; an empty cell is 0). NotFinite: the volume or flow
    // rate the row's values give is beyond single precision.
    enum Stops { Complete, TimeNotAfter, NoTime, NoNumber, NotFinite };
    int FirstRow = 0;
    int LastRow = -1;  // below FirstRow when no row was pasted
    int Stop = Complete;
    int StopRow = 0;   // the row the paste ended at, its values untouched
    QString StopText;  // NoNumber: the cell that is no number
    int rows() const { return LastRow - FirstRow + 1; }
};

// Pastes `rows` (heads already dropped) into rows startRow.. of the record,
// at most up to `lastRow`. A time must be later than the previous row's
// (row 1 may be 0); a level needs a time in its row; every cell is a number
// and what it gives finite. The first row that breaks a rule ends the paste
// there, untouched.
PasteOutcome PasteReadings(TestRecord &rec, int startRow, int startColumn,
                           const QList<QStringList> &rows, int lastRow);

// The readings copied out as a spreadsheet takes them: the heads, then the
// time, flow rate, volume and level of each row, tab-separated.
QString CopyReadings(const TestRecord &rec, int firstRow, int lastRow, const QStringList &heads);
