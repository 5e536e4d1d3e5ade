// A command that stores the box being typed in before it asks (a close
// request, New, Open, the results list, Exit, the import), answered with
// Escape or Cancel: the user types on in the box as if nothing had come in
// between, and the file saved then holds what was typed. And the boxes of a
// window that is not active: keys and clicks reach them all the same.
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include "support_window.h"
#include "widgets/prompt.h"
#include "record/mdlmelko.h"
#include "record/testfile.h"

namespace {
// Presses Escape in the next modal window, a message box or a file dialog,
// as soon as it is up.
class EscapeNextModal : public QObject {
public:
    EscapeNextModal()
    {
        m_timer.setInterval(10);
        connect(&m_timer, &QTimer::timeout, this, [this] {
            if (QWidget *modal = QApplication::activeModalWidget()) {
                ++pressed;
                QTest::keyClick(modal, Qt::Key_Escape);
            } else if (++m_ticks > 500) {
                m_timer.stop();  // nothing came: the test fails on `pressed`
            }
        });
        m_timer.start();
    }
    int pressed = 0;

private:
    QTimer m_timer;
    int m_ticks = 0;
};

QWidget *WindowFocus(FrmMelkoMa *w) { return w->QWidget::focusWidget(); }

// Types into the window's focus widget, where the keys of a window go also
// while it is not the active one.
void TypeInto(FrmMelkoMa *w, const QString &text)
{
    QWidget *box = WindowFocus(w);
    QVERIFY(box);
    QTest::keyClicks(box, text);
}
}  // namespace

class TstCancelledQuestion : public QObject {
    Q_OBJECT
    WindowFixture fx;
    FrmMelkoMa *w = nullptr;
    TestRecord &rec() { return MdlMelko().Record; }

    // SAMPLE1.CSE in the program folder, opened: minutes and litres, row 2
    // at 1.0 minute with 8.2 and a level of -2.1.
    void openSample()
    {
        QFile sample(QStringLiteral(MELKO_SOURCE_DIR "/resources/samples/SAMPLE1.CSE"));
        QVERIFY(sample.open(QIODevice::ReadOnly));
        fx.writeFile("S1.CSE", sample.readAll());
        QVERIFY(w->OpenTestFile(fx.path("S1.CSE")));
        QVERIFY(!rec().DataChanged);
    }
    // The test file as it is now on disk.
    TestRecord saved()
    {
        TestRecord file;
        file.OpenPath = fx.path("S1.CSE");
        if (ReadTestFile(file) != ReadResult::Ok)
            qWarning("S1.CSE cannot be read");
        return file;
    }
    QLineEdit *entry(const QString &name)
    {
        if (name == "flow")
            return w->Grid->T0[16];
        if (name == "level")
            return w->Grid->R0[1];
        return w->TxbTdep[0];
    }
    void click(QLineEdit *b)
    {
        FocusOn(b);
        QCoreApplication::processEvents();
        QCOMPARE(b->selectedText(), b->text());
    }
    void run(const QString &path)
    {
        if (path == "close request") {
            // As a window manager's close box or Alt+F4 asks.
            QCloseEvent close;
            QApplication::sendEvent(w, &close);
            QVERIFY(!close.isAccepted());
        } else if (path == "exit") {
            w->mnuEnd->trigger();
        } else if (path == "new") {
            w->mnuNew->trigger();
        } else if (path == "open") {
            w->mnuOpen->trigger();
        } else if (path == "list") {
            w->mnuDList->trigger();
        } else {
            w->mnuImport->trigger();
        }
        QVERIFY(w->isVisible());
    }

private slots:
    void init() { w = fx.startScripted(); }
    void cleanup() { fx.w.reset(); }

    void typingGoesOnAfterACancelledQuestion_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("escape");  // the real box and Escape, else the answer Cancel
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("then");
        QTest::addColumn<double>("stored");
        const char *paths[] = {"close request", "exit", "new", "open", "list", "import"};
        for (const char *path : paths) {
            for (bool escape : {true, false}) {
                const QString how = escape ? "Escape" : "Cancel";
                QTest::addRow("%s, %s, flow rate", path, qPrintable(how))
                    << path << escape << "flow" << "12" << "3" << 123.0;
                QTest::addRow("%s, %s, level", path, qPrintable(how))
                    << path << escape << "level" << "-2.4" << "5" << -2.45;
                QTest::addRow("%s, %s, section depth", path, qPrintable(how))
                    << path << escape << "depth" << "7" << "5" << 75.0;
            }
        }
    }
    void typingGoesOnAfterACancelledQuestion()
    {
        QFETCH(QString, path);
        QFETCH(bool, escape);
        QFETCH(QString, box);
        QFETCH(QString, first);
        QFETCH(QString, then);
        QFETCH(double, stored);
        openSample();
        QLineEdit *b = entry(box);
        click(b);
        TypeInto(w, first);
        QVERIFY(rec().DataChanged);

        std::unique_ptr<EscapeNextModal> escaper;
        if (escape) {
            Prompt::clearResponders();  // the program's own message box and file dialog
            escaper = std::make_unique<EscapeNextModal>();
        } else {
            Prompt::scriptMessages({});  // every question answers Cancel
            Prompt::scriptFiles({});
        }
        run(path);
        if (escape)
            QVERIFY(escaper->pressed >= 1);
        else
            QCOMPARE(Prompt::recordedMessages().size() + Prompt::recordedFileRequests().size(), qsizetype(1));

        // The box is as the user left it: the caret after what was typed,
        // nothing selected, the window still on the same test.
        QCOMPARE(WindowFocus(w), b);
        QCOMPARE(b->text(), first);
        QCOMPARE(b->cursorPosition(), first.size());
        QVERIFY(!b->hasSelectedText());
        QCOMPARE(rec().SavePath, fx.path("S1.CSE"));
        TypeInto(w, then);
        QCOMPARE(b->text(), first + then);

        Prompt::scriptMessages({});
        Prompt::scriptFiles({});
        w->SaveCommand();
        QVERIFY(!rec().DataChanged);
        const TestRecord file = saved();
        const float value = box == "flow"    ? file.Readings[2].FlowRate
                            : box == "level" ? file.Readings[2].WaterLevel
                                             : file.SectionDepth[0];
        QCOMPARE(value, float(stored));
        // Everything else of the test is as it was read.
        QCOMPARE(file.ReadingCount, rec().ReadingCount);
        QCOMPARE(file.Readings[3].FlowRate, float(7.1));
    }

    void aNameBoxWithItsListIsLeftAsItWas()
    {
        // Leaving a name box rebuilds its drop-down list, which loses the
        // caret and selection of its text.
        openSample();
        QComboBox *c = w->TxbWName[1];
        FocusOn(c);
        QCoreApplication::processEvents();
        TypeInto(w, "No.2");
        c->lineEdit()->setSelection(4, -1);  // Shift+Left over the "2"
        run("close request");
        QCOMPARE(WindowFocus(w), c);
        QCOMPARE(c->currentText(), QString("No.2"));
        QCOMPARE(c->lineEdit()->selectedText(), QString("2"));
        QCOMPARE(c->lineEdit()->cursorPosition(), 3);
        TypeInto(w, "3");
        QCOMPARE(c->currentText(), QString("No.3"));
        w->SaveCommand();
        QCOMPARE(saved().PointName, QString("No.3"));
    }

    void aSaveThatKeepsTheBoxSelectsItsText()
    {
        // The stored text stays: typing replaces it, as after a click.
        openSample();
        QLineEdit *b = entry("flow");
        click(b);
        TypeInto(w, "12");
        w->SaveCommand();
        QCOMPARE(b->text(), QString("12.0"));
        QCOMPARE(b->selectedText(), QString("12.0"));
        TypeInto(w, "3");
        QCOMPARE(b->text(), QString("3"));
    }

    void aSaveOnTheWayKeepsTheStoredText()
    {
        // Open, "Yes" to saving the changes, then the open dialog cancelled:
        // the file holds 12.0, and so does the box, selected.
        openSample();
        QLineEdit *b = entry("flow");
        click(b);
        TypeInto(w, "12");
        Prompt::scriptMessages({Prompt::Answer::Yes});
        w->mnuOpen->trigger();
        QCOMPARE(Prompt::recordedFileRequests().size(), qsizetype(1));
        QVERIFY(!rec().DataChanged);
        QCOMPARE(b->text(), QString("12.0"));
        QCOMPARE(b->selectedText(), QString("12.0"));
        const TestRecord file = saved();
        QCOMPARE(file.Readings[2].FlowRate, float(12));
    }

    void theBoxThatASaveQuestionGoesBackToIsNotRestored()
    {
        // "No" to the rows below an empty time goes back to that row; the
        // time emptied there stays empty.
        openSample();
        QLineEdit *t = w->Grid->T0[2];  // row 3
        click(t);
        QTest::keyClick(t, Qt::Key_Backspace);
        Prompt::scriptMessages({Prompt::Answer::No});
        w->SaveCommand();
        QCOMPARE(Prompt::recordedMessages().size(), qsizetype(1));
        QCOMPARE(t->text(), QString());
    }

    // --- a window that is not active --------------------------------------

    void boxesOfAWindowThatIsNotActive_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("left");  // the text after leaving
        QTest::newRow("time") << "time" << "540" << "540.0";
        QTest::newRow("flow rate") << "flow" << "95" << "95.0";
        QTest::newRow("section depth") << "depth" << "12" << "12.00";
    }
    void boxesOfAWindowThatIsNotActive()
    {
        QFETCH(QString, box);
        QFETCH(QString, typed);
        QFETCH(QString, left);
        openSample();
        QWidget other;
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        QVERIFY(!w->isActiveWindow());

        // The row after the readings, so that a time is accepted.
        QLineEdit *b = box == "time" ? w->Grid->T0[0] : box == "flow" ? w->Grid->T0[16] : w->TxbTdep[0];
        const QString before = b->text();
        QVERIFY(!before.isEmpty());
        // A click into the box, with the caret at its end: it becomes the
        // window's focus widget without any focus event.
        QTest::mouseClick(b, Qt::LeftButton, Qt::NoModifier, QPoint(b->width() - 3, b->height() / 2));
        QCoreApplication::processEvents();
        QCOMPARE(WindowFocus(w), b);
        QVERIFY(!b->hasFocus());
        QCOMPARE(b->selectedText(), before);
        TypeInto(w, typed);
        QCOMPARE(b->text(), typed);
        QCOMPARE(b->cursorPosition(), typed.size());

        // Leaving it there, by a click into another box, stores and formats it.
        QTest::mouseClick(w->TxbPWL[3], Qt::LeftButton);
        QCoreApplication::processEvents();
        QCOMPARE(WindowFocus(w), w->TxbPWL[3]);
        QCOMPARE(b->text(), left);
        QCOMPARE(b->cursorPosition(), 0);
        const float stored = box == "time"   ? rec().Readings[1].ElapsedTime
                             : box == "flow" ? rec().Readings[2].FlowRate
                                             : rec().SectionDepth[0];
        QCOMPARE(stored, typed.toFloat());
        QCOMPARE(w->TxbPWL[3]->selectedText(), w->TxbPWL[3]->text());
    }

    void aCloseRequestToAWindowThatIsNotActiveStoresTheBox()
    {
        // The taskbar's close of a window in the background.
        openSample();
        QLineEdit *b = entry("flow");
        click(b);
        TypeInto(w, "12");
        QWidget other;
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        Prompt::scriptMessages({Prompt::Answer::Yes});
        QVERIFY(w->ConfirmExit());
        const TestRecord file = saved();
        QCOMPARE(file.Readings[2].FlowRate, float(12));
    }
};

QTEST_MAIN(TstCancelledQuestion)
#include "tst_cancelledquestion.moc"
