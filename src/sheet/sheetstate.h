#pragma once
// The prepared data sheet: grids, rows per page, page ranges, every text of
// the sheet and the values that switch between the preview and the printer.
// Built once when the preview opens; the drawing routines only read it
// (apart from the page number, the label and the switched values).
#include <QString>
#include <utility>
#include <vector>

class Canvas;
struct TestRecord;
struct AppSettings;

// What the sheet needs to know of the printer's paper, in millimetres.
struct SheetPaper {
    double PaperWidth = 210;
    double PaperHeight = 297;
    double PrintableWidth = 210;
    double PrintableHeight = 297;
    qint16 PaperSize = 9;    // 9 = A4
    qint16 Orientation = 1;  // 1 = portrait
};

// The paper of a printer canvas as the sheet needs it, read the way the
// preview reads it: paper and printable area in twips, then in millimetres.
// Leaves the canvas in millimetres.
SheetPaper PaperOf(Canvas &printer);

struct SheetState {
    qint16 SheetVersion = 0;  // 0 the 2003 form, 1 the 1995 form, else nothing is drawn

    float ColX[13] = {};
    float RowY[13] = {};
    float RowPitch = 0;
    float CondRowPitch = 0;
    qint16 RowsPerPage = 26;

    std::vector<std::pair<qint16, qint16>> PageRanges;  // first and last reading of page p at [p - 1]
    qint16 PageNo = 1;
    qint16 PageCount = 1;
    QString PageLabel;

    // Switched between preview and printer.
    float FontScale = 1;
    float PageLeft = 0;
    float PageTop = 13;
    qint16 ThinFrameWidth = 1;
    qint16 ThickFrameWidth = 2;
    qint16 CurveWidth = 1;
    qint16 FlowCurveWidth = 2;

    // From the printer's paper, kept so that the preview values can be
    // restored after printing.
    float PrintLeftBase = 0;
    float HalfUnprintableWidth = 0;
    float HalfUnprintableHeight = 0;
    float PreviewFontScale = 1;

    // Axes of the sheet graphs, in seconds and m3/s. They start on the
    // fallback axes so that a sheet whose axes cannot be scaled still draws.
    float SheetTimeMax = 150;
    float SheetTimeDivisions = 7.5f;
    float SheetFlowMax = 1e-5f;
    float SheetFlowDivisions = 5;

    // SheetCells(c, r), c 1..10, r 0..13.
    QString Cells[11][14];
    const QString &cell(int c, int r) const;
    void setCell(int c, int r, const QString &text);

    int readingsPerPage() const { return SheetVersion == 1 ? 2 * RowsPerPage : RowsPerPage; }
    std::pair<int, int> pageRange(int page) const;  // (1, 0) when the page does not exist
};

// Fills the grids, the pages and the texts for the form in settings.SheetVersion,
// stores the sheet's Q0 into rec.FlowQ0, sets PageNo 1 and the preview values.
void PrepareDataSheet(SheetState &s, TestRecord &rec, const AppSettings &settings,
                      const SheetPaper &paper, float previewFontScale);

// "" for a sheet of one page, else "2/3".
void SetPageLabel(SheetState &s);

// The values the preview draws with, and those the printer draws with.
void SetPreviewValues(SheetState &s);
void SetPrinterValues(SheetState &s, const AppSettings &settings);

// Q0 as the 2003 sheet prints it: 0.0001234 → "0.000,123,4".
QString GroupedFlowText(float q0);

// The sheets' conversions of a reading: elapsed time in seconds, flow rate in m3/s.
float SheetSeconds(const TestRecord &rec, int k);
float SheetFlowM3s(const TestRecord &rec, int k);
