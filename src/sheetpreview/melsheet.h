#pragma once
// The data-sheet preview window: one page at a time in the paper's
// proportions, with the page and print commands in a row at the top.
// Its name and those of its controls: docs/glossary.md.
#include <QPointer>
#include <QWidget>
#include <memory>

#include "sheet/sheetstate.h"
#include "printing/pageprint.h"
#include "record/testrecord.h"

class ImageCanvas;
class QPushButton;

class MelDSheet : public QWidget {
    Q_OBJECT
public:
    // Prepares the sheet of `record` (a copy: edits in the main window reach
    // the preview only when it is opened again) and draws page 1.
    MelDSheet(QWidget *owner, const TestRecord &record);
    ~MelDSheet() override;

    // The open preview, or nullptr.
    static MelDSheet *instance();

    // Command1(index): 0 previous page, 1 next page, 2 print the page shown,
    // 3 print all pages, 4 close, 5 all pages into a PDF file.
    QPushButton *button(int index) const { return m_buttons[index]; }
    void Command1Click(int index);

    const SheetState &sheet() const { return m_sheet; }
    const ImageCanvas &canvas() const { return *m_canvas; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void redrawPreview();
    void restorePreviewValues();
    // Draws the current page on the printer and ends its job; tells the
    // user and returns false when the page could not be printed.
    bool printCurrentPage();
    // Every page, one job each, on a worker (the preview answers meanwhile).
    void printAllPages();
    PrintCommand printCommand();

    TestRecord m_record;
    SheetState m_sheet;
    std::unique_ptr<ImageCanvas> m_canvas;
    QPushButton *m_buttons[6] = {};
};
