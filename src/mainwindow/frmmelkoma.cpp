#include "frmmelkoma.h"
#include "readingsgrid.h"
#include "canvas/canvas.h"
#include "widgets/entrybox.h"
#include "widgets/prompt.h"
#include "record/evaluate.h"
#include "record/mdlmelko.h"
#include "record/numfmt.h"
#include "record/tables.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QScreen>
#include <cmath>

const QString WindowTitleText = QStringLiteral("透水試験（定常法）");
const QString NewRecordTitle = QStringLiteral("新規データ");

namespace {
double screenDpi()
{
    const QScreen *s = QGuiApplication::primaryScreen();
    return s ? s->logicalDotsPerInchX() : 96.0;
}
}  // namespace

FrmMelkoMa::FrmMelkoMa(QWidget *parent) : QMainWindow(parent), m_tw(screenDpi())
{
    setWindowTitle(WindowTitleText);
    setWindowIcon(QIcon(QStringLiteral(":/icons/melkova.png")));
    buildForm();
    buildToolbar();
    buildMenus();
    connectHeader();
    connectGrid();
    m_focusWatch = std::make_unique<QObject>();
    WatchInactiveFocus(this, m_focusWatch.get(), [this](QWidget *now) { inactiveFocusMoved(now); });
    adjustSize();
    setFixedSize(sizeHint());
    // The data-sheet command redisplays the grid once the preview is up,
    // before it checks the paper.

    MelkoState &m = MdlMelko();
    TestRecord &rec = m.Record;

    // History lists: a file that cannot be read leaves them empty, as on a
    // first start; the next exit writes a fresh one.
    FileError historyErr;
    if (!ReadHistoryFile(ProgramFile(QStringLiteral("PERMITEM.TXT")), &History, &historyErr))
        History = HistoryLists();
    QComboBox *historyBoxes[HistoryListCount] = {TxbWName[0], TxbWName[1], TxbSikensya};
    for (int list = 0; list < HistoryListCount; ++list) {
        historyBoxes[list]->clear();
        historyBoxes[list]->addItems(History.nonEmpty(list));
        historyBoxes[list]->setEditText(QString());
    }

    TitleName = NewRecordTitle;
    Grid->ToTop();
    rec.OpenPath.clear();
    rec.SavePath.clear();

    {
        // The option buttons set up here store their choice; the new record
        // below is evaluated once it is there.
        const QScopedValueRollback<bool> showing(m_showing, true);
        Grid->SetRowButtonsEnabled(false);
        OptWR[1]->setChecked(true);
        OptPackr[0]->setChecked(true);
        OptHkTime[rec.EquilibriumTiming == 1 ? 1 : 0]->setChecked(true);
        // The record starts in the units the settings file kept.
        rec.QuantityUnit = qBound(qint16(0), m.Settings.QuantityUnit, qint16(2));
        rec.TimeUnit = qBound(qint16(0), m.Settings.TimeUnit, qint16(1));
        m_prevQuantityUnit = rec.QuantityUnit;
        m_prevTimeUnit = rec.TimeUnit;
        OptTani[rec.QuantityUnit]->setChecked(true);
        OptTani[rec.TimeUnit + 3]->setChecked(true);
        OptJGSver[m.Settings.SheetVersion == 1 ? 1 : 0]->setChecked(true);
        TxbWName[0]->setEditText(QString());
        TxbWName[1]->setEditText(QString());
    }

    NewRecord();
    User1->setText(m.OrganisationName);
    rec.TimeAxisMax = 100;
    DrawGraph();
    UpdateUnitCaptions();
}

FrmMelkoMa::~FrmMelkoMa()
{
    // The boxes going away move the focus: nothing of this window may answer.
    m_focusWatch.reset();
}

void FrmMelkoMa::connectGrid()
{
    // The grid's boxes take part in the window's focus handling as the
    // header's do: one leave per entry, whichever of the two it is in.
    for (QLineEdit *box : Grid->T0)
        box->installEventFilter(this);
    for (QLineEdit *box : Grid->R0)
        box->installEventFilter(this);
    connect(Grid, &ReadingsGrid::evaluated, this, &FrmMelkoMa::DrawGraph);
    connect(Grid, &ReadingsGrid::rowsMoved, this, [this] {
        // Once the last level is gone the evaluation leaves the axes of the
        // deleted readings: the graph and s0 of those must not stay on screen.
        const TestRecord &rc = MdlMelko().Record;
        bool anyLevel = false;
        for (int i = 1; i <= qMin<int>(rc.ReadingCount, rc.maxData()) && !anyLevel; ++i)
            anyLevel = rc.Readings[size_t(i)].WaterLevel != 0;
        if (anyLevel)
            DrawGraph();
        else
            clearGraph();
    });
    connect(Grid, &ReadingsGrid::methodChosen, this, [this](int method) { OptPackr[method]->setChecked(true); });
    Grid->Undo = &m_readingsUndo;
    connect(Grid, &ReadingsGrid::undoRequested, this, &FrmMelkoMa::UndoReadingsCommand);
}

void FrmMelkoMa::RefreshGrid()
{
    Grid->RefreshGrid();
}

void FrmMelkoMa::evaluateRecord()
{
    Grid->EvaluateRecord();
}

Canvas *FrmMelkoMa::GraphCanvas() const
{
    return m_testCanvas ? m_testCanvas : static_cast<Canvas *>(Picture1->canvas());
}

void FrmMelkoMa::SetWindowTitleText()
{
    setWindowTitle(WindowTitleText + QStringLiteral(" - ") + TitleName);
}

// --- events -----------------------------------------------------------------

bool FrmMelkoMa::eventFilter(QObject *watched, QEvent *event)
{
    const int field = headerField(watched);
    const int grid = field < 0 ? Grid->Index(watched) : -1;
    if (field < 0 && grid < 0)
        return QMainWindow::eventFilter(watched, event);
    auto *w = static_cast<QWidget *>(watched);

    switch (event->type()) {
    case QEvent::FocusIn:
    case QEvent::FocusOut: {
        // Another window or a menu taking the focus for a while is not
        // leaving the field: the field is where the user comes back to. Only
        // a box that was not entered yet (the first one, as the window
        // comes up) is entered then.
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        const bool away = reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason;
        if (away && (event->type() == QEvent::FocusOut || m_entered == w))
            return false;
        // The box does its own focus handling first (selection, caret).
        static_cast<QObject *>(w)->event(event);
        // A box left shows the start of its text, also where nothing was
        // typed and its text stays (this filter takes the event before the
        // box's own caret rule sees it).
        if (event->type() == QEvent::FocusOut)
            if (auto *edit = qobject_cast<QLineEdit *>(w))
                edit->setCursorPosition(0);
        if (event->type() == QEvent::FocusIn)
            enterEntry(w, reason == Qt::MouseFocusReason);
        else
            leaveEntry(w);
        return true;
    }
    case QEvent::KeyPress: {
        auto *key = static_cast<QKeyEvent *>(event);
        const bool handled = field >= 0 ? headerKey(field, key) : Grid->Key(grid, key);
        if (!handled && m_committed == w)
            m_committed = nullptr;
        return handled;
    }
    default:
        break;
    }
    return QMainWindow::eventFilter(watched, event);
}

namespace {
// The text box of an entry: itself, or the one of a combo box.
QLineEdit *lineEditOf(QWidget *w)
{
    if (auto *combo = qobject_cast<QComboBox *>(w))
        return combo->lineEdit();
    return qobject_cast<QLineEdit *>(w);
}
}  // namespace

bool FrmMelkoMa::isEntry(QObject *w) const
{
    return w && (headerField(w) >= 0 || Grid->Index(w) >= 0);
}

void FrmMelkoMa::enterEntry(QWidget *w, bool selectAfterClick)
{
    if (m_entered == w)
        return;  // its focus came while the window was not active
    if (m_entered)
        leaveEntry(m_entered);
    m_entered = w;
    m_committed = nullptr;
    const int field = headerField(w);
    if (field >= 0)
        headerFocusIn(field);
    else
        Grid->FocusIn(Grid->Index(w));
    // A click puts the caret where the mouse is after the focus has
    // arrived; select again once it has, so that typing replaces the text
    // ("5" into "0.00" must give 5, not 50.00).
    if (selectAfterClick)
        if (QLineEdit *edit = lineEditOf(w))
            QMetaObject::invokeMethod(edit, &QLineEdit::selectAll, Qt::QueuedConnection);
}

void FrmMelkoMa::leaveEntry(QWidget *w)
{
    if (m_entered != w)
        return;
    m_entered = nullptr;
    if (m_committed == w) {
        m_committed = nullptr;  // a command already stored this box
        return;
    }
    if (!m_closing)
        runLeave(w);
}

void FrmMelkoMa::runLeave(QWidget *w)
{
    const int field = headerField(w);
    if (field >= 0)
        headerLeave(field);
    else
        Grid->Leave(Grid->Index(w));
}

void FrmMelkoMa::inactiveFocusMoved(QWidget *now)
{
    // A window that is not active gets no focus events, but the keys still
    // go to its focus widget: the box entered is that one. Most often a
    // click brought it there.
    if (!isEntry(now))
        now = nullptr;
    if (now == m_entered)
        return;
    if (m_entered)
        leaveEntry(m_entered);
    if (now && QWidget::focusWidget() == now)
        enterEntry(now, true);
}

void FrmMelkoMa::CommitFocusedEntry()
{
    // The window's own focus widget: a close request may come while another
    // window is active, and what was typed must still be stored.
    QWidget *w = QWidget::focusWidget();
    m_before = EntryBefore();
    if (!isEntry(w))
        return;
    QLineEdit *box = lineEditOf(w);
    if (box) {
        m_before.owner = w;
        m_before.box = box;
        m_before.text = box->text();
        m_before.cursor = box->cursorPosition();
        m_before.selectionStart = box->selectionStart();
        m_before.selectionLength = box->selectedText().size();
        m_before.modified = box->isModified();
        m_before.rowOffset = Grid->RowOffset;
        m_before.recordChanged = MdlMelko().Record.DataChanged;
    }
    if (m_committed != w) {
        runLeave(w);
        m_committed = w;
    }
    if (box)
        m_before.committed = box->text();
}

void FrmMelkoMa::SettleCommittedEntry(bool wentThrough)
{
    const EntryBefore before = std::exchange(m_before, EntryBefore());
    QLineEdit *box = before.box;
    // Only the box still there, in the same row, showing what the commit
    // left: a command that moved the focus or showed other values decided
    // where the user goes on.
    if (!box || !before.owner || QWidget::focusWidget() != before.owner || m_entered != before.owner
        || box->text() != before.committed || Grid->RowOffset != before.rowOffset)
        return;
    // A record saved on the way holds the committed text: that text stays.
    const bool saved = before.recordChanged && !MdlMelko().Record.DataChanged;
    if (wentThrough || saved) {
        if (m_committed == before.owner)
            box->selectAll();
        return;
    }
    if (before.text != before.committed) {
        // Shown again as typed, the box is left afresh when the user goes on.
        box->setText(before.text);
        if (m_committed == before.owner)
            m_committed = nullptr;
    }
    if (before.selectionLength > 0) {
        // The caret stays at the end of the selection it was at.
        const int start = before.selectionStart, length = before.selectionLength;
        if (before.cursor == start)
            box->setSelection(start + length, -length);
        else
            box->setSelection(start, length);
    } else {
        box->setCursorPosition(before.cursor);
    }
    box->setModified(before.modified);
}

void FrmMelkoMa::focusWidget(QWidget *w)
{
    if (w && w->isEnabled())
        w->setFocus(Qt::OtherFocusReason);
}

void FrmMelkoMa::closeEvent(QCloseEvent *event)
{
    if (m_closing || ConfirmExit()) {
        m_closing = true;
        event->accept();
        emit exitConfirmed();
    } else {
        event->ignore();
    }
}

// --- the graph --------------------------------------------------------------

std::unique_ptr<ImageCanvas> MakePicture1Canvas(QSize pixels)
{
    auto c = std::make_unique<ImageCanvas>(pixels);
    c->SetSmoothText(false);
    c->Scale(0, 200, 375, 0);
    return c;
}

GraphBox::GraphBox(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_canvas = MakePicture1Canvas(QSize(1, 1));
    m_canvas->SetFontName(FontNames::PGothic);
    m_canvas->SetChangedCallback([this] { update(); });
}

GraphBox::~GraphBox() = default;

void GraphBox::resizeEvent(QResizeEvent *)
{
    m_canvas->Resize(size());
}

void GraphBox::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.drawImage(0, 0, m_canvas->Image());
    p.setPen(palette().color(QPalette::Dark));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

namespace {
// Axis ends below 1 in magnitude get as many decimals as their first
// significant digit needs (-0.6 → "-0.6", -0.05 → "-0.05").
QString axisLabel(float value)
{
    const double a = std::fabs(double(value));
    int n = 0;
    if (a > 0 && a < 1)
        n = std::abs(int(std::floor(std::log10(a) + 1e-6)));
    return FormatNumber(value, DecimalFormats(qMin(n, DecimalFormatCount - 1)));
}
}  // namespace

void FrmMelkoMa::clearGraph()
{
    GraphCanvas()->Cls();
    LabelX2->setText(QStringLiteral("100"));
    LabelY1->setText(QStringLiteral("-100"));
    LabelY2->setText(QStringLiteral("0"));
    TxbTkeisu[0]->clear();
    TxbTkeisu[1]->clear();
}

void FrmMelkoMa::DrawGraph()
{
    const TestRecord &rec = MdlMelko().Record;
    if (rec.LevelAxisTop - rec.LevelAxisBottom == 0 || rec.TimeAxisMax <= 0)
        return;
    LabelX2->setText(FormatNumber(rec.TimeAxisMax, QStringLiteral("0")));
    LabelY1->setText(axisLabel(rec.LevelAxisBottom));
    LabelY2->setText(axisLabel(rec.LevelAxisTop));

    DrawLevelGraph(*GraphCanvas(), rec);

    TxbTkeisu[0]->setText(rec.KText);
    const int last = qBound(0, int(rec.ReadingCount), rec.maxData());
    TxbTkeisu[1]->setText(FormatNumber(rec.Readings[last].HeadDiff, QStringLiteral("0.000")));
}

void DrawLevelGraph(Canvas &canvas, const TestRecord &rec)
{
    Canvas *c = &canvas;
    const double fy = 200.0 / (double(rec.LevelAxisTop) - double(rec.LevelAxisBottom));
    const double fx = 375.0 / double(rec.TimeAxisMax);

    c->Cls();
    // The grid is fixed: 15 columns and 8 rows whatever the axis values.
    c->SetDrawWidth(1);
    c->SetDrawStyle(Canvas::StyleDot);
    const QColor gridColour = PaletteColor(9);
    for (int x = 25; x <= 350; x += 25)
        c->Line(x, 0, x, 200, gridColour);
    for (int y = 25; y <= 175; y += 25)
        c->Line(0, y, 375, y, gridColour);
    c->SetDrawWidth(1);
    c->SetDrawStyle(Canvas::StyleSolid);

    const QColor curve = PaletteColor(12);
    const int count = qMin<int>(rec.ReadingCount, rec.maxData());
    QList<QPointF> points;
    points.reserve(qMax(count, 0));
    for (int i = 1; i <= count; ++i) {
        const Reading &r = rec.Readings[i];
        points.append(QPointF(float(fx * r.ElapsedTime),
                              float(fy * (double(r.WaterLevel) - double(rec.LevelAxisBottom)))));
    }
    // The curve and then its marks: both in the curve's colour, so the marks
    // lying over the curve look as when each was drawn after its line.
    c->Polyline(points, curve);
    c->SetFontSize(4);
    c->SetForeColor(curve);
    c->PrintMarks(QStringLiteral("○"), points);
    c->SetForeColor(PaletteColor(0));
}
