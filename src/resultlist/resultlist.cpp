/*
 * Shows the compiled results list page by page in a preview window and prints the shown page or
 * the whole list. LayOutList measures the printer's paper, sizes the window and its canvas to
 * match and goes to the first page; showPage and printPage then draw through DrawListPage. Preview
 * and print share m_page and the Drawing() state, so each sets its own font scale, frame width and
 * offsets before drawing. Open reuses the window that g_open points to.
 */
#include "resultlist.h"

#include "canvas/canvas.h"
#include "canvas/printer.h"
#include "dialogs/prompt.h"
#include "record/mdlmelko.h"
#include "record/tables.h"

#include <QGuiApplication>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <cmath>

namespace {
// Set by the constructor and cleared by the destructor; it does not own the window.
ResultList *g_open = nullptr;
// 1440 twips to the inch over 96 pixels; a button 1110 twips wide becomes 74 pixels.
constexpr double TwipsPerPixel = 15;  // 96 dpi

int px(double twips) { return qRound(twips / TwipsPerPixel); }
}  // namespace

ResultList::ResultList(QWidget *parent) : QWidget(parent, Qt::Window)
{
    // Closing the window deletes it, so a pointer got from Open or Opened must not be kept beyond
    // that.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("プレビュー (データシート)"));
    setAutoFillBackground(true);
    m_canvas = std::make_unique<ImageCanvas>(ImageCanvas::PreviewKind);
    // A change on the canvas only schedules a repaint; paintEvent then copies the finished image.
    m_canvas->SetChangedCallback([this] { update(); });

    const QFont buttonFont = ProgramFont(FontNames::PGothic, 8.25f);
    // Each left edge is the sum of the widths before it (2220 + 1170 = 3390), so a changed width
    // moves all that follow.
    const int lefts[5] = {0, 1110, 2220, 3390, 4470};
    const int widths[5] = {1110, 1110, 1170, 1080, 870};
    for (int i = 0; i < 5; ++i) {
        auto *b = new QPushButton(PreviewCaptions(i), this);
        b->setObjectName(QStringLiteral("Command1_%1").arg(i));
        b->setFont(buttonFont);
        b->setGeometry(px(lefts[i]), 0, px(widths[i]), px(330));
        m_buttons[i] = b;
    }
    connect(m_buttons[0], &QPushButton::clicked, this, [this] { PreviousPage(); });
    connect(m_buttons[1], &QPushButton::clicked, this, [this] { NextPage(); });
    connect(m_buttons[2], &QPushButton::clicked, this, [this] { PrintShownPage(); });
    connect(m_buttons[3], &QPushButton::clicked, this, [this] { PrintAllPages(); });
    connect(m_buttons[4], &QPushButton::clicked, this, &QWidget::close);
    m_pageText = new QLineEdit(this);
    m_pageText->setObjectName(QStringLiteral("PText1"));
    m_pageText->setAlignment(Qt::AlignCenter);
    m_pageText->setReadOnly(true);
    m_pageText->setGeometry(0, px(330), px(720), px(270));
    g_open = this;
}

ResultList::~ResultList()
{
    // The active canvas is shared state outside this window; left set, it would point to a canvas
    // that is destroyed with m_canvas.
    if (Drawing().ActiveCanvas == m_canvas.get())
        SetActiveCanvas(nullptr);
    if (g_open == this)
        g_open = nullptr;
}

ResultList *ResultList::Opened() { return g_open; }

ResultList *ResultList::Open(QWidget *owner)
{
    ResultList *w = g_open;
    if (!w) {
        w = new ResultList(owner);
        // Laid out before it is moved, since centring needs the final size.
        w->LayOutList();
        if (QScreen *s = QGuiApplication::primaryScreen())
            w->move(s->availableGeometry().center() - w->rect().center());
        w->show();
    } else {
        // An open window is measured and drawn afresh, so it follows a changed list or paper, and
        // it returns to the first page.
        w->LayOutList();
        w->raise();
        w->activateWindow();
    }
    return w;
}

QString ResultList::PText1() const { return m_pageText->text(); }

void ResultList::LayOutList()
{
    Canvas &printer = PrinterTarget();
    printer.SetScaleMode(Canvas::ScaleTwips);
    const double paperW = printer.Width(), paperH = printer.Height();
    const double printableW = printer.ScaleWidth(), printableH = printer.ScaleHeight();

    // The client area has the paper's proportions at 0.9 of the screen height.
    int screenHeight = 768;
    if (QScreen *s = screen() ? screen() : QGuiApplication::primaryScreen())
        screenHeight = s->availableGeometry().height();
    const int clientH = qMax(100, int(screenHeight * 0.9));
    // For A4 on a screen with 1000 pixels available: 900 high and int(900 × 210 / 297) = 636 wide.
    const int clientW = qMax(50, int(clientH * paperW / paperH));
    resize(clientW, clientH);
    // Window width over paper width, both in twips: 636 × 15 / 11906 is about 0.8, so text shrinks
    // as much as the page does.
    m_page.PreviewFontScale = float(clientW * TwipsPerPixel / paperW);

    // Ratios of the full paper to its printable part. They carry the millimetre sizes, known for
    // the printable part, over to the whole sheet that the preview canvas stands for.
    const double rw = paperW / printableW, rh = paperH / printableH;
    printer.SetScaleMode(Canvas::ScaleMillimetres);
    const double printableWmm = printer.ScaleWidth(), printableHmm = printer.ScaleHeight();
    m_canvas->Resize(QSize(clientW, clientH));
    m_canvas->SetScaleWidth(float(printableWmm * rw));
    m_canvas->SetScaleHeight(float(printableHmm * rh));
    // Half the width outside the printable area, in millimetres; printPage takes it off the left
    // offset.
    m_leftPrinterOffset = float(printableWmm * (rw - 1) / 2);

    const ListTable &table = MdlMelko().Table;
    m_page.FirstListRow = 0;
    m_page.ListRowsPerPage = ListRowsPerPageFor(float(printableHmm));
    // Taken from the whole list, not from the page: 50 rows at 39 a page give 39 for the second
    // page too.
    m_page.RowsOnPage = qMin(table.ListRowCount, m_page.ListRowsPerPage);
    previewValues();
    showPage();
}

// Puts back the two values that printPage changes for paper. The page turns call it before their
// early return, so they are restored even when there is no page to turn to.
void ResultList::previewValues()
{
    DrawingState &d = Drawing();
    d.FontScale = m_page.PreviewFontScale;
    m_page.ListFrameWidth = 2;
}

void ResultList::showPage()
{
    DrawingState &d = Drawing();
    d.PageCount = ListPageCount(MdlMelko().Table.ListRowCount, m_page.ListRowsPerPage);
    d.PageLabel = ListPageLabel(m_page.FirstListRow, m_page.ListRowsPerPage, d.PageCount);
    // Cleared before drawing, or the new page would lie over the old one.
    m_canvas->Cls();
    m_pageText->setText(d.PageLabel);
    SetActiveCanvas(m_canvas.get());
    d.PageLeft = ListPageLeft;
    d.PageTop = ListPageTop;
    DrawListPage(m_page, MdlMelko().List, MdlMelko().Table, MdlMelko().OrganisationName);
}

void ResultList::PreviousPage()
{
    previewValues();
    if (m_page.FirstListRow == 0)
        return;
    // Held at 0, so the first row cannot become negative.
    m_page.FirstListRow = qint16(qMax(0, m_page.FirstListRow - m_page.ListRowsPerPage));
    showPage();
}

void ResultList::NextPage()
{
    previewValues();
    // The next page needs a row of its own: with 78 rows at 39 a page, 39 + 39 reaches 78 and the
    // second page is the last.
    if (m_page.FirstListRow + m_page.ListRowsPerPage >= MdlMelko().Table.ListRowCount)
        return;
    m_page.FirstListRow = qint16(m_page.FirstListRow + m_page.ListRowsPerPage);
    showPage();
}

// Prints the page at m_page.FirstListRow under the label in Drawing().PageLabel; the caller sets
// both. Each call ends a print document of its own, and a failure is shown to the user here, so
// callers only pass the result on.
bool ResultList::printPage()
{
    DrawingState &d = Drawing();
    Canvas &printer = PrinterTarget();
    d.FontScale = 1;
    m_page.ListFrameWidth = 3;
    // Whole millimetres; a hair of rounding noise must not cost one.
    d.PageLeft = ListPageLeft - std::floor(m_leftPrinterOffset + 1e-3f);
    d.PageTop = ListPageTop;
    printer.SetScaleMode(Canvas::ScaleMillimetres);
    SetActiveCanvas(&printer);
    DrawListPage(m_page, MdlMelko().List, MdlMelko().Table, MdlMelko().OrganisationName);
    if (printer.EndDoc())
        return true;
    Prompt::message(this, printer.ErrorText(), QStringLiteral("一覧表印刷メッセージ"),
                    Prompt::Buttons::Ok, Prompt::Icon::Information);
    return false;
}

bool ResultList::PrintShownPage()
{
    return printPage();
}

bool ResultList::PrintAllPages()
{
    DrawingState &d = Drawing();
    // Printing moves the first row and the label through the list; both are put back afterwards,
    // also after a failure, so the preview still agrees with what it shows.
    const qint16 shown = m_page.FirstListRow;
    const QString shownLabel = d.PageLabel;
    const int rows = MdlMelko().Table.ListRowCount;
    d.PageCount = ListPageCount(rows, m_page.ListRowsPerPage);
    bool ok = true;
    // The first page is printed even for an empty list.
    for (int first = 0; ok && (first == 0 || first < rows); first += m_page.ListRowsPerPage) {
        m_page.FirstListRow = qint16(first);
        d.PageLabel = ListPageLabel(first, m_page.ListRowsPerPage, d.PageCount);
        // A failed page ends the loop, so the user gets one message and not one for each page
        // left.
        ok = printPage();
    }
    m_page.FirstListRow = shown;
    d.PageLabel = shownLabel;
    return ok;
}

void ResultList::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.drawImage(0, 0, m_canvas->Image());
}
