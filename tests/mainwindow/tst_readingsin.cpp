// Readings that come from elsewhere into the main window: a block pasted
// from a spreadsheet, rows copied out, a logger file through the import
// window, and the one step back after a paste or an import.
#include <QApplication>
#include <cmath>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QMenu>
#include <QTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include "support_window.h"
#include "widgets/modal.h"
#include "widgets/prompt.h"
#include "mainwindow/loggerimportdialog.h"
#include "mainwindow/readingsgrid.h"
#include "record/mdlmelko.h"

namespace {
// Builds a logger file of one header line and the given number of rows. Row i, counted from 0, has
// time i * 60, a flow of 10 and level -1.5 - 0.05 * i, so the 15th row reads 840 and -2.2.
QByteArray logger(int rows)
{
    QStringList lines{QStringLiteral("経過時間(秒),流量(cc/秒),水位(m)")};
    for (int i = 0; i < rows; ++i)
        lines << QStringLiteral("%1,10,%2").arg(i * 60).arg(-1.5 - 0.05 * i);
    return Cp932Lines(lines);
}
}  // namespace

// Readings reach the record here through the clipboard or through ImportCommand, and each test
// then compares the record, the grid boxes and the recorded messages. Record rows count from 1
// while boxes count from 0. A grid page has 15 rows: T0[0] to T0[14] hold the times, T0[15]
// onwards the flows, T0[30] onwards the volumes, and R0 the levels. With RowOffset 0, T0[31] is
// therefore the volume of record row 2. Answers to prompts and windows must be scripted before the
// command that opens them.
class TstReadingsIn : public QObject {
    Q_OBJECT
    WindowFixture fx;
    FrmMelkoMa *w = nullptr;
    TestRecord &rec() { return MdlMelko().Record; }
    ReadingsGrid *g() { return w->Grid; }
    int windows = 0;

    // Runs one whole import. The file choice and the modal driver are set up first, because
    // ImportCommand returns only after the window has been answered. The driver presses OK or
    // Cancel according to ok, and allRows first picks OptThin[0], which takes every row instead of
    // thinning them. The driver is removed afterwards so that it can't answer a later window, and
    // windows tells how many were opened.
    void importFile(const QByteArray &bytes, bool ok = true, bool allRows = false)
    {
        fx.writeFile("LOG.CSV", bytes);
        Prompt::scriptFiles({Prompt::Chosen(fx.path("LOG.CSV"))});
        windows = 0;
        SetModalDriverForTests([this, ok, allRows](QDialog &d) {
            ++windows;
            auto *dlg = qobject_cast<LoggerImportDialog *>(&d);
            QVERIFY(dlg);
            if (allRows)
                dlg->OptThin[0]->setChecked(true);
            (ok ? dlg->CmdOk : dlg->CmdCancel)->click();
        });
        w->ImportCommand();
        SetModalDriverForTests(nullptr);
    }

private slots:
    // Boxes and record are both filled directly, so no test depends on focus leaving a header box.
    // DataChanged is cleared last, after the clicks and assignments, so that a test sees only the
    // changes it makes itself.
    void init()
    {
        w = fx.startScripted();
        // Pumping from 5 to 6 m, in cc and seconds.
        w->OptTani[0]->click();
        w->OptTani[3]->click();
        w->TxbTdep[0]->setText("5");
        w->TxbTdep[1]->setText("6");
        rec().SectionDepth[0] = 5;
        rec().SectionDepth[1] = 6;
        rec().EquilibriumLevel = -1.2f;
        rec().DataChanged = false;
    }
    void cleanup() { fx.w.reset(); }

    void pasteASpreadsheetBlock()
    {
        QGuiApplication::clipboard()->setText("0\t10.25\t-1.5\r\n60\t10\t-1.8\r\n120\t10\t-1.9\r\n");
        FocusOn(g()->T0[0]);
        Press(Qt::Key_V, Qt::ControlModifier);
        QVERIFY(Prompt::recordedMessages().isEmpty());
        QCOMPARE(rec().ReadingCount, qint16(3));
        // The volume is the row's own flow times 60 seconds: 10 * 60 = 600. A mean with the 10.25
        // of the row before would give 607.5.
        QCOMPARE(rec().Readings[2].Volume, 600.0f);
        QCOMPARE(rec().Readings[3].WaterLevel, -1.9f);
        QCOMPARE(g()->T0[31]->text(), QStringLiteral("600.0"));
        QCOMPARE(g()->R0[2]->text(), QStringLiteral("-1.900"));
        QVERIFY(rec().DataChanged);
        QVERIFY(!w->TxbTkeisu[0]->text().isEmpty());  // evaluated and drawn
        QCOMPARE(Focused(), g()->T0[0]);

        // Ctrl+Z in a box with nothing typed takes the paste back.
        FocusOn(g()->T0[15]);
        QCOMPARE(g()->T0[15]->text(), QStringLiteral("10.25"));
        Press(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(rec().Readings[2].ElapsedTime, 0.0f);
        QCOMPARE(rec().Readings[1].WaterLevel, 0.0f);
        QCOMPARE(rec().Readings[1].FlowRate, 0.0f);
        // An emptied row shows blank boxes, not zeros, and the results go blank with it.
        QCOMPARE(g()->T0[1]->text(), QString());
        QVERIFY(w->TxbTkeisu[0]->text().isEmpty());
    }

    // A single column lands in the column that has the focus. The paste starts at row 2, and rows
    // 2 and 3 already have times, so they take -1.6 and -1.7. Row 4 has no time, so -1.8 is
    // dropped and the message names that row.
    void shiftInsertFromTheLevelColumn()
    {
        rec().Readings[2].ElapsedTime = 60;
        rec().Readings[3].ElapsedTime = 120;
        w->RefreshGrid();
        QGuiApplication::clipboard()->setText("-1.6\r\n-1.7\r\n-1.8\r\n");
        FocusOn(g()->R0[1]);
        Press(Qt::Key_Insert, Qt::ShiftModifier);
        QCOMPARE(rec().Readings[2].WaterLevel, -1.6f);
        QCOMPARE(rec().Readings[3].WaterLevel, -1.7f);
        QCOMPARE(rec().Readings[4].WaterLevel, 0.0f);
        QCOMPARE(Prompt::recordedMessages().size(), 1);
        QCOMPARE(Prompt::recordedMessages()[0].Text,
                 QStringLiteral("4行目には経過時間がないため、4行目から後の水位は貼り付けていません。"));
    }

    // An equal time is refused just like an earlier one. The paste ends at the first refused row,
    // so the last row is left out too, although its 120 would be later than the 60 already stored.
    void aTimeNotLaterEndsThePaste()
    {
        QGuiApplication::clipboard()->setText("0\t10\t-1.5\r\n60\t10\t-1.8\r\n60\t10\t-1.9\r\n120\t10\t-2\r\n");
        FocusOn(g()->T0[0]);
        Press(Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(rec().ReadingCount, qint16(2));
        QCOMPARE(rec().Readings[3].ElapsedTime, 0.0f);
        QCOMPARE(Prompt::recordedMessages().size(), 1);
        QCOMPARE(Prompt::recordedMessages()[0].Text,
                 QStringLiteral("3行目の経過時間が前の行の経過時間より大きくないため、3行目から後は貼り付けていません。"));
    }

    // A block of 120 rows against a limit of 100 asks before anything is written. Cancel must
    // leave the record untouched, while OK takes the first 100 rows and drops the rest.
    void moreRowsThanMaxData()
    {
        QString text;
        for (int i = 0; i < 120; ++i)
            text += QStringLiteral("%1\t10\t-1.5\r\n").arg(i * 30);
        QGuiApplication::clipboard()->setText(text);
        Prompt::scriptMessages({Prompt::Answer::Cancel});
        FocusOn(g()->T0[0]);
        Press(Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(Prompt::recordedMessages().size(), 1);
        QVERIFY(Prompt::recordedMessages()[0].Text.startsWith(QStringLiteral("貼り付ける120行は最大データ数（100）を超えます。")));
        // The flow is checked because the first pasted time is 0, which an empty row 1 holds
        // anyway.
        QCOMPARE(rec().Readings[1].FlowRate, 0.0f);

        Prompt::scriptMessages({Prompt::Answer::Ok});
        Press(Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(rec().ReadingCount, qint16(100));
        // Row 100 is the block's index 99, so its time is 99 * 30 = 2970.
        QCOMPARE(rec().Readings[100].ElapsedTime, 99 * 30.0f);
    }

    void theFirstPastedRowIsShown()
    {
        QString text;
        for (int i = 0; i < 40; ++i)
            text += QStringLiteral("%1\t10\t-1.5\r\n").arg(i * 30);
        QGuiApplication::clipboard()->setText(text);
        FocusOn(g()->T0[0]);
        Press(Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(rec().ReadingCount, qint16(40));
        // Twenty more from row 41, pasted with the focus in row 15 scrolled to row 41.
        text.clear();
        for (int i = 40; i < 60; ++i)
            text += QStringLiteral("%1\t10\t-1.6\r\n").arg(i * 30);
        QGuiApplication::clipboard()->setText(text);
        // Grid index 14 with offset 26 is record row 26 + 14 + 1 = 41, the first free row after
        // the 40 pasted ones. The offset is set directly, so RefreshGrid has to redraw the page
        // before the focus goes in.
        g()->RowOffset = 26;
        w->RefreshGrid();
        FocusOn(g()->T0[14]);
        Press(Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(rec().ReadingCount, qint16(60));
        QCOMPARE(g()->Dno[14]->text(), QStringLiteral("41"));
        // Row 41 is the loop's i = 40, and 40 * 30 = 1200. It also follows the 1170 of row 40, as
        // a pasted time must be later than the one before.
        QCOMPARE(g()->T0[14]->text(), QStringLiteral("1200.0"));
    }

    void pasteFromTheBoxMenu()
    {
        QGuiApplication::clipboard()->setText("0\t10\t-1.5\r\n60\t10\t-1.8\r\n");
        FocusOn(g()->T0[0]);
        QStringList entries;
        QAction *paste = nullptr;
        // The timer is armed before the menu is requested because it has to fire while the menu is
        // open: the entries are read from the active popup. Closing the menu at the end lets the
        // emit below return, and only then are the results checked.
        QTimer::singleShot(0, this, [&] {
            auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            if (!menu)
                return;
            for (QAction *a : menu->actions()) {
                if (!a->isSeparator())
                    entries << a->text() + (a->isEnabled() ? "" : " (off)");
                if (a->text().startsWith(QStringLiteral("貼り付け(&P)\t")) && a->isEnabled())
                    paste = a;
            }
            if (paste)
                paste->trigger();
            menu->close();
        });
        emit g()->T0[0]->customContextMenuRequested(QPoint(5, 5));
        QVERIFY2(paste, qPrintable(entries.join(", ")));
        // The entries were collected before the paste was triggered, so there was nothing to undo
        // yet and the entry is off.
        QCOMPARE(entries.first(), QStringLiteral("元に戻す(&U)\tCtrl+Z (off)"));
        QCOMPARE(rec().Readings[2].Volume, 600.0f);
        QCOMPARE(g()->R0[1]->text(), QStringLiteral("-1.800"));
    }

    // A clipboard with one value isn't treated as a block. It goes into the box like typed text,
    // without its line end, and the record takes it only when Tab leaves the box.
    void oneValueIsTypedText()
    {
        QGuiApplication::clipboard()->setText("12.5\r\n");
        FocusOn(g()->T0[15]);
        Press(Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(g()->T0[15]->text(), QStringLiteral("12.5"));
        QCOMPARE(rec().Readings[1].FlowRate, 0.0f);  // stored when the box is left
        Press(Qt::Key_Tab);
        QCOMPARE(rec().Readings[1].FlowRate, 12.5f);
    }

    void copyRowsThenPasteThemBack()
    {
        QGuiApplication::clipboard()->setText("0\t10\t-1.5\r\n60\t10.5\t-1.8\r\n90\t11\t-1.95\r\n150\t12\t-2\r\n");
        FocusOn(g()->T0[0]);
        Press(Qt::Key_V, Qt::ControlModifier);
        QTest::mouseClick(g()->Dno[1], Qt::LeftButton);
        // Click and Shift+click on the row numbers select rows 2 to 4. The focus moves to the grid
        // itself, so Ctrl+C copies rows and not the text of a box.
        QTest::mouseClick(g()->Dno[3], Qt::LeftButton, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(g()));
        Press(Qt::Key_C, Qt::ControlModifier);
        const QString copied = QGuiApplication::clipboard()->text();
        QCOMPARE(copied.split("\r\n").first(), QStringLiteral("経過時間(秒)\t秒流量(cc/秒)\t全流量(cc)\t孔内水位ｈ GL m"));
        // One header line and three rows, each closed by a line end.
        QCOMPARE(copied.count("\r\n"), 4);

        // A copy, because NewRecord empties the readings it is compared with.
        const std::vector<Reading> before = rec().Readings;
        w->NewRecord();
        w->RefreshGrid();
        // The copied rows go back to row 2, where they came from. The clipboard still begins with
        // the header line, which must be skipped and not refused as a row without numbers.
        FocusOn(g()->T0[1]);
        Press(Qt::Key_V, Qt::ControlModifier);
        for (int r = 2; r <= 4; ++r) {
            QCOMPARE(rec().Readings[r].ElapsedTime, before[r].ElapsedTime);
            QCOMPARE(rec().Readings[r].FlowRate, before[r].FlowRate);
            QCOMPARE(rec().Readings[r].Volume, before[r].Volume);
            QCOMPARE(rec().Readings[r].WaterLevel, before[r].WaterLevel);
        }
    }

    // --- a logger file

    void importIntoAnEmptyGridAndUndo()
    {
        importFile(logger(20));
        QCOMPARE(windows, 1);
        QVERIFY(Prompt::recordedMessages().isEmpty());  // nothing to replace
        QCOMPARE(rec().ReadingCount, qint16(20));
        // Row 20 is i = 19, and 19 * 60 = 1140.
        QCOMPARE(rec().Readings[20].ElapsedTime, 1140.0f);
        QCOMPARE(rec().Readings[2].Volume, 600.0f);
        QVERIFY(rec().DataChanged);
        QVERIFY(!rec().KText.isEmpty());
        QCOMPARE(g()->T0[0]->text(), QStringLiteral("0.0"));  // the grid from row 1
        QCOMPARE(g()->R0[14]->text(), QStringLiteral("-2.200"));
        QVERIFY(!w->TxbTkeisu[0]->text().isEmpty());

        QVERIFY(w->CanUndoReadings());
        w->UndoReadingsCommand();
        // An empty record still counts row 1, so the count is 1 and that row shows 0.000, while
        // row 2 is blank. There is a single step back, and taking it uses it up.
        QCOMPARE(rec().ReadingCount, qint16(1));
        QCOMPARE(rec().Readings[2].ElapsedTime, 0.0f);
        QCOMPARE(g()->R0[0]->text(), QString("0.000"));
        QCOMPARE(g()->T0[1]->text(), QString());
        QVERIFY(!w->CanUndoReadings());
    }

    // Two values are enough for the record to count as filled, so the import asks first. No keeps
    // them. After Yes, undo must bring back these earlier values, 30 and -1.4, and not an empty
    // grid.
    void replacingAsksFirst()
    {
        rec().Readings[1].WaterLevel = -1.4f;
        rec().Readings[2].ElapsedTime = 30;
        Prompt::scriptMessages({Prompt::Answer::No});
        importFile(logger(5));
        QCOMPARE(Prompt::recordedMessages().size(), 1);
        QCOMPARE(Prompt::recordedMessages()[0].Text, QStringLiteral("入力済みのデータを取り込んだデータで置き換えますか。"));
        QCOMPARE(rec().Readings[2].ElapsedTime, 30.0f);  // No keeps them

        Prompt::clearRecorded();
        Prompt::scriptMessages({Prompt::Answer::Yes});
        importFile(logger(5));
        QCOMPARE(rec().Readings[2].ElapsedTime, 60.0f);
        QCOMPARE(rec().ReadingCount, qint16(5));
        w->UndoReadingsCommand();
        QCOMPARE(rec().Readings[2].ElapsedTime, 30.0f);
        QCOMPARE(rec().Readings[1].WaterLevel, -1.4f);
    }

    void moreRowsThanTheTable()
    {
        // The window proposes thinning the rows to fit; the user takes all.
        Prompt::scriptMessages({Prompt::Answer::Cancel});
        importFile(logger(130), true, true);
        QCOMPARE(Prompt::recordedMessages().size(), 1);
        QVERIFY(Prompt::recordedMessages()[0].Text.startsWith(QStringLiteral("取り込むデータ数（130）が最大データ数（100）を超えます。")));
        QCOMPARE(rec().Readings[2].ElapsedTime, 0.0f);

        // The cancelled import left the readings empty, so no question about replacing them comes
        // up and one scripted answer is enough.
        Prompt::scriptMessages({Prompt::Answer::Ok});
        importFile(logger(130), true, true);
        QCOMPARE(rec().ReadingCount, qint16(100));
        // The first 100 of the 130 rows are taken, not every other one: row 100 has 99 * 60 =
        // 5940.
        QCOMPARE(rec().Readings[100].ElapsedTime, 99 * 60.0f);
    }

    void cancelledWindowChangesNothing()
    {
        importFile(logger(5), false);
        QCOMPARE(windows, 1);
        QCOMPARE(rec().Readings[2].ElapsedTime, 0.0f);
        QVERIFY(!rec().DataChanged);
        QVERIFY(!w->CanUndoReadings());
    }

    void thePipeTopTypedInTheWindowGoesIntoTheRecord_data()
    {
        QTest::addColumn<QString>("typed");  // empty: the box left as shown
        QTest::addColumn<float>("stored");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<float>("firstLevel");
        // 0.455 shows "0.46" in both windows; untouched it stays 0.455 to the bit.
        QTest::newRow("typed 0.45") << "0.45" << 0.45f << "0.45" << -1.55f;
        QTest::newRow("left as shown") << "" << 0.455f << "0.46" << 0.455f - 2.0f;
    }
    // The level is the pipe-top height minus the measured depth. Typing 0.45 gives 0.45 - 2.0 =
    // -1.55. With the box untouched the stored 0.455 must be used, giving -1.545; reading the
    // shown 0.46 back would give -1.54 and change the record's height as well.
    void thePipeTopTypedInTheWindowGoesIntoTheRecord()
    {
        QFETCH(QString, typed);
        QFETCH(float, stored);
        QFETCH(QString, shown);
        QFETCH(float, firstLevel);
        // A height read from a file as 0.455, shown "0.46".
        w->TxbPWL[3]->setText("0.46");
        rec().PipeTopHeight = 0.455f;
        const QString before = w->TxbPWL[3]->text();
        QStringList lines{QStringLiteral("経過時間(秒),流量(cc/秒),水位深度(m)")};
        for (int i = 0; i < 5; ++i)
            lines << QStringLiteral("%1,10,%2").arg(i * 60).arg(2.0 + 0.1 * i);
        fx.writeFile("LOG.CSV", Cp932Lines(lines));
        Prompt::scriptFiles({Prompt::Chosen(fx.path("LOG.CSV"))});
        // This driver replaces the one in importFile because it has to type into the window before
        // pressing OK. It also checks that the column heading 水位深度 has already selected the depth
        // below the pipe top.
        SetModalDriverForTests([&](QDialog &d) {
            auto *dlg = qobject_cast<LoggerImportDialog *>(&d);
            QCOMPARE(dlg->CmbLevelKind->currentIndex(), int(LoggerSettings::DepthBelowPipeTop));
            if (!typed.isEmpty()) {
                // Selecting the shown text first makes the keystrokes replace it instead of adding
                // to it.
                dlg->TxbPipeTop->selectAll();
                QTest::keyClicks(dlg->TxbPipeTop, typed);
            }
            dlg->CmdOk->click();
        });
        w->ImportCommand();
        SetModalDriverForTests(nullptr);
        QCOMPARE(rec().PipeTopHeight, stored);
        QCOMPARE(rec().Readings[1].WaterLevel, firstLevel);
        QCOMPARE(w->TxbPWL[3]->text(), shown);

        // Undo takes the height back with the readings.
        w->UndoReadingsCommand();
        QCOMPARE(rec().PipeTopHeight, 0.455f);
        QCOMPARE(w->TxbPWL[3]->text(), before);
        QCOMPARE(rec().Readings[1].WaterLevel, 0.0f);
    }

    // The count is the number of rows kept before the refused one. A row can fail on its text, as
    // NaN and 1e400 do, or on what is worked out from it.
    void pasteNamesTheRowThatIsNoNumber_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("count");
        QTest::newRow("NaN") << "0\t10\t-1.5\r\n60\tNaN\t-1.8\r\n"
                             << "2行目の「NaN」は数値ではないため、2行目から後は貼り付けていません。" << 1;
        QTest::newRow("1e400") << "0\t10\t-1.5\r\n60\t10\t-1.8\r\n120\t1e400\t-1.9\r\n"
                               << "3行目の「1e400」は数値ではないため、3行目から後は貼り付けていません。" << 2;
        // 3.4e38 itself still fits a float, whose largest value is about 3.4028e38. Multiplied by
        // 60 seconds it overflows to infinity, so the row is refused for its volume.
        QTest::newRow("an infinite volume") << "0\t10\t-1.5\r\n60\t3.4e38\t-1.8\r\n"
                                            << "2行目の流量または全流量が大きすぎるため、2行目から後は貼り付けていません。" << 1;
    }
    void pasteNamesTheRowThatIsNoNumber()
    {
        QFETCH(QString, text);
        QFETCH(QString, message);
        QFETCH(int, count);
        QGuiApplication::clipboard()->setText(text);
        FocusOn(g()->T0[0]);
        Press(Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(Prompt::recordedMessages().size(), 1);
        QCOMPARE(Prompt::recordedMessages()[0].Text, message);
        QCOMPARE(rec().ReadingCount, qint16(count));
        // The loop covers the whole table and not just the counted rows, so an infinite volume
        // left behind in a refused row would be found.
        for (int r = 1; r <= rec().maxData(); ++r)
            QVERIFY(std::isfinite(rec().Readings[size_t(r)].Volume));
    }

    // A typed reading ends the chance to undo, because going back would wipe it out too. The three
    // imported rows end at 120, so 240 is a valid time for row 4. Calling the command anyway must
    // do nothing: both the typed 240 and the imported 120 stay.
    void undoIsGoneOnceTheUserTypes()
    {
        importFile(logger(3));
        FocusOn(g()->T0[3]);
        TypeEnter("240");
        QVERIFY(!w->CanUndoReadings());
        w->UndoReadingsCommand();
        QCOMPARE(rec().Readings[4].ElapsedTime, 240.0f);
        QCOMPARE(rec().Readings[3].ElapsedTime, 120.0f);
    }
};

QTEST_MAIN(TstReadingsIn)
#include "tst_readingsin.moc"
