/*
 * Shows the data sheet one page at a time on an image in the paper's proportions, with a row of
 * buttons for paging, printing and PDF. The constructor takes the paper from the printer, fits the
 * window to the screen and prepares the sheet state once. Command1Click then changes that state,
 * redrawPreview draws it into the image, and paintEvent copies the image to the window. Printing
 * works on the same state and leaves the printer's values in it, so a page change puts the
 * preview's values back before it draws.
 */
#include "melsheet.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPushButton>
#include <QScreen>

#include "sheetpdfsave.h"
#include "sheet/sheetdraw.h"
#include "canvas/canvas.h"
#include "record/previewcaptions.h"
#include "printing/printer.h"
#include "printing/pageprint.h"
#include "widgets/onewindow.h"
#include "widgets/twips.h"
#include "record/mdlmelko.h"
#include "record/settings.h"
#include "record/tables.h"

MelDSheet *MelDSheet::instance()
{
    return OneOpenWindow<MelDSheet>::Opened();
}

MelDSheet::MelDSheet(QWidget *owner, const TestRecord &record)
    : QWidget(owner, Qt::Window)
    , m_record(record)
{
    OneOpenWindow<MelDSheet>::Register(this);
    // Closing destroys the window and so empties its one-window slot: the next command builds a
    // new preview.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("プレビュー (データシート)"));
    setFont(ProgramFont(FontNames::Gothic, 9));

    Canvas &printer = PrinterTarget();
    const float paperTwipsW = printer.Width(), paperTwipsH = printer.Height();
    const SheetPaper paper = PaperOf(printer);

    // 0.9 of the screen's height, the client area in the paper's proportions;
    // paper lying on its side would then be wider than the screen, so such a
    // window takes 0.9 of the screen's width instead.
    QScreen *screen = owner && owner->screen() ? owner->screen() : QGuiApplication::primaryScreen();
    const QRect sg = screen ? screen->geometry() : QRect(0, 0, 1280, 1024);
    int frameW = 0, frameH = 0;
    // This window has no frame to measure before it is shown, so the owner's frame serves as the
    // estimate; without a visible owner it counts as 0.
    if (owner && owner->isVisible()) {
        frameW = owner->frameGeometry().width() - owner->width();
        frameH = owner->frameGeometry().height() - owner->height();
    }
    // On a screen 1080 high with 40 of frame, 972 - 40 leaves 932; paper of 210 x 297 then makes
    // the window 659 wide.
    int clientH = qMax(100, qRound(0.9 * sg.height()) - frameH);
    int clientW = qMax(1, qRound(clientH * double(paperTwipsW) / double(paperTwipsH)));
    const int widest = qMax(100, qRound(0.9 * sg.width()) - frameW);
    // On a 1280 x 1024 screen without frame, paper of 297 x 210 would need 1304 x 922; the limit
    // of 1152 gives 1152 x 815.
    if (clientW > widest) {
        clientW = widest;
        clientH = qMax(1, qRound(clientW * double(paperTwipsH) / double(paperTwipsW)));
    }
    // The size must stay fixed: the image is made once at this size and painted unscaled.
    setFixedSize(clientW, clientH);
    move(sg.x() + (sg.width() - clientW - frameW) / 2, sg.y() + (sg.height() - clientH - frameH) / 2);
    // The window is laid out in twips, as its button table gives them.
    const TwipScale tw;
    // Window width over paper width, both in twips: at 15 twips per pixel, 659 pixels for 11906
    // twips of paper scale the fonts by about 0.83.
    const float fontScale = float(clientW * tw.twipsPerPixel() / double(paperTwipsW));

    // One unit of the preview is one millimetre of paper.
    m_canvas = MakePreviewCanvas(QSize(clientW, clientH), 96);
    m_canvas->SetScaleWidth(float(paper.PaperWidth));
    m_canvas->SetScaleHeight(float(paper.PaperHeight));
    m_canvas->SetChangedCallback([this] { update(); });

    struct Place {
        int index;
        double left, width;
    };
    // In order from left to right, not by index. Each left edge is the sum of the widths before
    // it, and 4680 + 1155 = 5835 is where the PDF button starts.
    const Place places[5] = {{4, 0, 1020}, {0, 1020, 1155}, {1, 2175, 1155}, {2, 3330, 1350}, {3, 4680, 1155}};
    for (const Place &p : places) {
        auto *b = new QPushButton(PreviewCaptions(p.index), this);
        b->setGeometry(tw(p.left), 0, tw(p.width), tw(330));
        const int index = p.index;
        connect(b, &QPushButton::clicked, this, [this, index] { Command1Click(index); });
        m_buttons[p.index] = b;
    }
    for (int i = 0; i < 5; ++i)
        m_buttons[i]->setText(PreviewCaptions(i));
    // The sheet as a PDF file, after the print buttons.
    m_buttons[5] = new QPushButton(QStringLiteral("ＰＤＦ保存(&F)"), this);
    m_buttons[5]->setGeometry(tw(5835), 0, tw(1350), tw(330));
    connect(m_buttons[5], &QPushButton::clicked, this, [this] { Command1Click(5); });

    PrepareDataSheet(m_sheet, m_record, MdlMelko().Settings, paper, fontScale);
    redrawPreview();
}

MelDSheet::~MelDSheet() = default;

void MelDSheet::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.drawImage(0, 0, m_canvas->Image());
}

void MelDSheet::redrawPreview()
{
    // The image still holds the page drawn before.
    m_canvas->Cls();
    m_sheet.CurveWidth = 1;
    m_sheet.FlowCurveWidth = 2;
    DrawDataSheet(SheetPage(*m_canvas, m_sheet), m_sheet, m_record, MdlMelko().Settings,
                  MdlMelko().OrganisationName);
    update();
}

void MelDSheet::restorePreviewValues()
{
    // SetPreviewValues works on the whole state, so the two widths are carried across it.
    const qint16 curve = m_sheet.CurveWidth, flow = m_sheet.FlowCurveWidth;
    SetPreviewValues(m_sheet);
    // The curve widths change only when the preview is redrawn.
    m_sheet.CurveWidth = curve;
    m_sheet.FlowCurveWidth = flow;
}

PrintCommand MelDSheet::printCommand()
{
    return PrintCommand{this, QStringLiteral("データシート印刷メッセージ"), QStringLiteral("データシート印刷"),
                        Prompt::Icon::Warning};
}

bool MelDSheet::printCurrentPage()
{
    // The page number passed in goes unused, because m_sheet already holds the page shown.
    return PrintShownPage(printCommand(), PrinterTarget(), [this](Canvas &printer, int) {
        DrawPrintedPage(printer, m_sheet, m_record, MdlMelko().Settings, MdlMelko().OrganisationName);
    });
}

void MelDSheet::printAllPages()
{
    // The preview keeps the printer's values, as after printing the page
    // shown, and its own page; the worker draws from copies of its own.
    SetPrinterValues(m_sheet, MdlMelko().Settings);
    struct Pages {
        SheetState s;
        TestRecord rec;
        AppSettings set;
        QString organisation;
    };
    // The drawing callback shares ownership of these copies, so they last as long as it does, and
    // turning pages meanwhile does not change what is printed.
    auto pages = std::make_shared<Pages>(Pages{m_sheet, m_record, MdlMelko().Settings, MdlMelko().OrganisationName});
    PrintAllPagesOnWorker(printCommand(), PrinterTarget(), m_sheet.PageCount, [pages](Canvas &printer, int page) {
        pages->s.PageNo = qint16(page);
        // The label belongs to the page number and has to be renewed with it.
        SetPageLabel(pages->s);
        DrawPrintedPage(printer, pages->s, pages->rec, pages->set, pages->organisation);
    });
    // Set after the copy was taken, so these widths reach the window's state but not the pages
    // being printed.
    m_sheet.ThinFrameWidth = 1;
    m_sheet.ThickFrameWidth = 2;
}

void MelDSheet::Command1Click(int index)
{
    switch (index) {
    case 0:
        // Comes before the range check, so the values return even on page 1, where nothing is
        // redrawn.
        restorePreviewValues();
        if (m_sheet.PageNo < 2)
            return;
        --m_sheet.PageNo;
        SetPageLabel(m_sheet);
        redrawPreview();
        break;
    case 1:
        restorePreviewValues();
        if (m_sheet.PageNo >= m_sheet.PageCount)
            return;
        ++m_sheet.PageNo;
        SetPageLabel(m_sheet);
        redrawPreview();
        break;
    case 2:
        printCurrentPage();
        break;
    case 3:
        printAllPages();
        break;
    case 4:
        close();
        break;
    case 5:
        // The form and the pages the preview shows, drawn for paper.
        SaveDataSheetPdf(this, m_record, m_sheet.SheetVersion);
        break;
    default:
        break;
    }
}
