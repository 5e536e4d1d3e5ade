/*
 * Shows one page of the compiled results list in the paper's proportions, and prints that page or
 * the whole list or saves it as a PDF. LayOutList derives window size, canvas scale and rows per
 * page from the printer's paper; paging then moves FirstListRow, and showPage redraws the canvas
 * that paintEvent copies to the window. Screen and printer share m_page, so previewValues or
 * printerValues must set its font scale and frame width before drawing. The list itself stays in
 * MdlMelko(); PrintAllPages works on a copy.
 */
#include "resultlist.h"

#include "canvas/canvas.h"
#include "record/previewcaptions.h"
#include "printing/printer.h"
#include "printing/pageprint.h"
#include "widgets/savepath.h"
#include "widgets/prompt.h"
#include "resultlist/listpdf.h"
#include "widgets/onewindow.h"
#include "widgets/twips.h"
#include "record/mdlmelko.h"
#include "record/tables.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <cmath>

ResultList::ResultList(QWidget *parent) : QWidget(parent, Qt::Window)
{
    // Closing deletes the window, so a pointer from Open or Opened must not be kept past that.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("プレビュー (データシート)"));
    setAutoFillBackground(true);
    m_canvas = MakePreviewCanvas();
    m_canvas->SetChangedCallback([this] { update(); });

    const QFont buttonFont = ProgramFont(FontNames::PGothic, 8.25f);
    // In twips, each button starting where the one before ends: 3390 + 1080 = 4470, and 4470 + 870
    // = 5340 for the PDF button below.
    const int lefts[5] = {0, 1110, 2220, 3390, 4470};
    const int widths[5] = {1110, 1110, 1170, 1080, 870};
    const TwipScale tw;
    for (int i = 0; i < 5; ++i) {
        auto *b = new QPushButton(PreviewCaptions(i), this);
        b->setObjectName(QStringLiteral("Command1_%1").arg(i));
        b->setFont(buttonFont);
        b->setGeometry(tw(lefts[i]), 0, tw(widths[i]), tw(330));
        m_buttons[i] = b;
    }
    connect(m_buttons[0], &QPushButton::clicked, this, [this] { PreviousPage(); });
    connect(m_buttons[1], &QPushButton::clicked, this, [this] { NextPage(); });
    connect(m_buttons[2], &QPushButton::clicked, this, [this] { PrintShownPage(); });
    connect(m_buttons[3], &QPushButton::clicked, this, [this] { PrintAllPages(); });
    connect(m_buttons[4], &QPushButton::clicked, this, &QWidget::close);
    // The list as a PDF file, after the row of the form's own buttons.
    m_buttons[5] = new QPushButton(QStringLiteral("ＰＤＦ保存(&F)"), this);
    m_buttons[5]->setObjectName(QStringLiteral("CmdPdf"));
    m_buttons[5]->setFont(buttonFont);
    m_buttons[5]->setGeometry(tw(5340), 0, tw(1170), tw(330));
    connect(m_buttons[5], &QPushButton::clicked, this, [this] { SavePdf(); });
    m_pageText = new QLineEdit(this);
    m_pageText->setObjectName(QStringLiteral("PText1"));
    m_pageText->setAlignment(Qt::AlignCenter);
    m_pageText->setReadOnly(true);
    m_pageText->setGeometry(0, tw(330), tw(720), tw(270));
    OneOpenWindow<ResultList>::Register(this);
}

// Defined here because the header only declares ImageCanvas, and unique_ptr needs the complete
// class to delete it.
ResultList::~ResultList() = default;

ResultList *ResultList::Opened() { return OneOpenWindow<ResultList>::Opened(); }

ResultList *ResultList::Open(QWidget *owner)
{
    ResultList *w = Opened();
    if (!w) {
        w = new ResultList(owner);
        w->LayOutList();
        if (QScreen *s = QGuiApplication::primaryScreen())
            w->move(s->availableGeometry().center() - w->rect().center());
        w->show();
    } else {
        w->LayOutList();
        BringForward(w);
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

    // The client area has the paper's proportions at 0.9 of the screen height,
    // or of its width for paper on its side that would not fit otherwise.
    int screenHeight = 768, screenWidth = 1024;
    if (QScreen *s = screen() ? screen() : QGuiApplication::primaryScreen()) {
        screenHeight = s->availableGeometry().height();
        screenWidth = s->availableGeometry().width();
    }
    int clientH = qMax(100, int(screenHeight * 0.9));
    int clientW = qMax(50, int(clientH * paperW / paperH));
    // With 1024 x 768 available, A4 on its side gives 691 high and 977 wide, over the limit of
    // 921; the width becomes 921 and the height 651.
    if (clientW > int(screenWidth * 0.9)) {
        clientW = qMax(50, int(screenWidth * 0.9));
        clientH = qMax(1, int(clientW * paperH / paperW));
    }
    resize(clientW, clientH);
    // Window width over paper width, both in twips, so text shrinks with the page: 661 pixels at
    // 15 twips on 11906 gives about 0.83.
    m_page.PreviewFontScale = float(clientW * TwipScale().twipsPerPixel() / paperW);

    // Ratios without a unit: they turn the printable millimetres read next into the size of the
    // whole paper, which the canvas scale must span.
    const double rw = paperW / printableW, rh = paperH / printableH;
    printer.SetScaleMode(Canvas::ScaleMillimetres);
    const double printableWmm = printer.ScaleWidth(), printableHmm = printer.ScaleHeight();
    m_canvas->Resize(QSize(clientW, clientH));
    m_canvas->SetScaleWidth(float(printableWmm * rw));
    m_canvas->SetScaleHeight(float(printableHmm * rh));
    // Takes the unreachable margin as equal on both sides: 210 mm paper with 200 mm printable
    // gives 5.
    m_leftPrinterOffset = float(printableWmm * (rw - 1) / 2);

    const ListTable &table = MdlMelko().Table;
    m_page.FirstListRow = 0;
    m_page.ListRowsPerPage = ListRowsPerPageFor(float(printableHmm));
    m_page.RowsOnPage = qMin(table.ListRowCount, m_page.ListRowsPerPage);
    previewValues();
    showPage();
}

void ResultList::previewValues()
{
    m_page.FontScale = m_page.PreviewFontScale;
    m_page.ListFrameWidth = 2;
}

void ResultList::showPage()
{
    const qint16 pageCount = ListPageCount(MdlMelko().Table.ListRowCount, m_page.ListRowsPerPage);
    m_page.PageLabel = ListPageLabel(m_page.FirstListRow, m_page.ListRowsPerPage, pageCount);
    m_canvas->Cls();
    m_pageText->setText(m_page.PageLabel);
    DrawListPage(ListPage(*m_canvas, m_page, ListPageLeft), m_page, MdlMelko().List, MdlMelko().Table,
                 MdlMelko().OrganisationName);
}

void ResultList::PreviousPage()
{
    // Ahead of the early return, so the values a print left in m_page are replaced even when there
    // is no earlier page.
    previewValues();
    if (m_page.FirstListRow == 0)
        return;
    m_page.FirstListRow = qint16(qMax(0, m_page.FirstListRow - m_page.ListRowsPerPage));
    showPage();
}

void ResultList::NextPage()
{
    previewValues();
    // With 45 rows at 20 a page, FirstListRow goes 0, 20, 40 and stays there, since 40 + 20 is
    // past 45.
    if (m_page.FirstListRow + m_page.ListRowsPerPage >= MdlMelko().Table.ListRowCount)
        return;
    m_page.FirstListRow = qint16(m_page.FirstListRow + m_page.ListRowsPerPage);
    showPage();
}

PrintCommand ResultList::printCommand()
{
    return PrintCommand{this, QStringLiteral("一覧表印刷メッセージ"), QStringLiteral("一覧表印刷"),
                        Prompt::Icon::Information};
}

float ResultList::printedPageLeft() const
{
    // Whole millimetres; a hair of rounding noise must not cost one.
    return ListPageLeft - std::floor(m_leftPrinterOffset + 1e-3f);
}

void ResultList::printerValues()
{
    m_page.FontScale = 1;
    m_page.ListFrameWidth = 3;
}

bool ResultList::PrintShownPage()
{
    printerValues();
    // The leading :: picks the free function; without it the name finds this member. The page
    // label is the one showPage set last.
    return ::PrintShownPage(printCommand(), PrinterTarget(), [this](Canvas &printer, int) {
        printer.SetScaleMode(Canvas::ScaleMillimetres);
        DrawListPage(ListPage(printer, m_page, printedPageLeft()), m_page, MdlMelko().List, MdlMelko().Table,
                     MdlMelko().OrganisationName);
    });
}

bool ResultList::PrintAllPages(std::function<void(bool printed)> done)
{
    printerValues();
    // The worker draws from a copy of the list: the set-up window may not
    // compile it anew meanwhile, and the preview keeps its own page.
    struct Pages {
        ListPageState page;
        ListSetup setup;
        ListTable table;
        QString organisation;
        float left;
        int pageCount;
    };
    const int rows = MdlMelko().Table.ListRowCount;
    // The drawing callback shares ownership, so the copy outlives this method. Left edge and page
    // count are worked out now, and the callback needs nothing from the window.
    auto pages = std::make_shared<Pages>(Pages{m_page, MdlMelko().List, MdlMelko().Table, MdlMelko().OrganisationName,
                                               printedPageLeft(), ListPageCount(rows, m_page.ListRowsPerPage)});
    // The first page is printed even for an empty list.
    return PrintAllPagesOnWorker(printCommand(), PrinterTarget(), pages->pageCount, [pages](Canvas &printer, int p) {
        ListPageState &page = pages->page;
        // p counts from 1: page 3 at 20 rows a page starts at row index 40.
        page.FirstListRow = qint16((p - 1) * page.ListRowsPerPage);
        page.PageLabel = ListPageLabel(page.FirstListRow, page.ListRowsPerPage, pages->pageCount);
        printer.SetScaleMode(Canvas::ScaleMillimetres);
        DrawListPage(ListPage(printer, page, pages->left), page, pages->setup, pages->table, pages->organisation);
    }, [done](const PrintOutcome &outcome) {
        if (done)
            done(outcome.Complete());
    });
}

void ResultList::SavePdf()
{
    const MelkoState &m = MdlMelko();
    const QString path = ChoosePdfPath(this, ListPdfPathFor(m.List), QStringLiteral("一覧表のPDF保存"));
    if (path.isEmpty())
        return;
    FileError err;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool ok = WriteListPdf(m.List, m.Table, m.OrganisationName, path, &err);
    // Restored before the error prompt, which would otherwise appear under the wait cursor.
    QApplication::restoreOverrideCursor();
    if (!ok)
        Prompt::ShowFileError(this, err);
}

void ResultList::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // Drawn unscaled: LayOutList gives the canvas and the client area the same size.
    p.drawImage(0, 0, m_canvas->Image());
}
