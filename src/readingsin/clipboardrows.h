#pragma once
// Text as a spreadsheet puts it on the clipboard, as rows of cells, and the
// readings as the grid copies them out. Also the field splitting of the
// logger files, which are the same kind of text.
#include <QList>
#include <QString>
#include <QStringList>

// Splits one line at `separator`. A field between double quotes may hold the
// separator, and "" inside it is one quote; blanks around a field are dropped.
QStringList SplitFields(const QString &line, QChar separator);

// The same in place, for the many lines of a logger file: a quoted field's
// view is its inside, with a doubled quote left doubled (no number holds
// one). `fields` is reused from line to line.
struct FieldView {
    QStringView Text;
    bool Quoted = false;
};
void SplitFieldViews(QStringView line, QChar separator, QList<FieldView> &fields);
// The number of fields SplitFields gives, without making them.
qsizetype FieldCount(QStringView line, QChar separator);

// Tab when the text holds one (a spreadsheet copy), else comma.
QChar ClipboardSeparator(const QString &text);

// The rows of a clipboard text: CR LF, LF or CR end a row, the line end a
// spreadsheet puts after the last row makes no empty row, and empty lines
// at the end are dropped.
QList<QStringList> ClipboardRows(const QString &text);

// True when the text is more than one cell: it holds a separator or a line
// break before its end. One value is pasted into the box as text instead.
bool IsCellBlock(const QString &text);

// A cell as the entry boxes read it: the leading number of the text with
// full-width digits taken as typed through an input method, 0 for none.
float CellNumber(const QString &cell);
// True when the whole cell reads as a number (full-width digits allowed).
bool CellIsNumber(const QString &cell);

// The rows at the top of a block that hold no number at all: column heads
// copied with the readings, which are not pasted.
int HeadRowCount(const QList<QStringList> &rows);

// Tab-separated rows ending in CR LF, as a spreadsheet takes them.
QString JoinClipboardRows(const QList<QStringList> &rows);

// A stored value as a copied cell: the shortest text that reads back as the
// same single-precision number ("600", "-1.5", "0.1").
QString CellText(float value);
