// The entry boxes' caret rules follow the box being its window's focus
// widget, whether the window is active or not: without a window manager, or
// under one that activates a window late, the keys go to that box all the
// same.
#include <QtTest>
#include <QLineEdit>
#include <QVBoxLayout>
#include "widgets/entrybox.h"

class TstEntryBox : public QObject {
    Q_OBJECT
    struct Form {
        QWidget window;
        QLineEdit *first = new QLineEdit(&window);
        QLineEdit *second = new QLineEdit(&window);
        Form()
        {
            auto *layout = new QVBoxLayout(&window);
            layout->addWidget(first);
            layout->addWidget(second);
            for (QLineEdit *box : {first, second}) {
                box->setAlignment(Qt::AlignRight);
                KeepStartInView(box);
            }
        }
    };

private slots:
    void keysInAWindowThatIsNotActive_data()
    {
        QTest::addColumn<bool>("active");
        QTest::newRow("active window") << true;
        QTest::newRow("window not active") << false;
    }
    void keysInAWindowThatIsNotActive()
    {
        QFETCH(bool, active);
        Form form;
        QWidget other;
        form.window.show();
        other.show();
        QWidget *front = active ? &form.window : &other;
        front->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(front));
        form.first->setFocus(Qt::OtherFocusReason);
        QCOMPARE(form.window.focusWidget(), form.first);
        QCOMPARE(form.first->hasFocus(), active);

        QTest::keyClicks(form.first, "540");
        QCOMPARE(form.first->text(), QString("540"));
        QCOMPARE(form.first->cursorPosition(), 3);
        // A text set by the program in the box being typed in keeps the
        // caret where typing goes on.
        form.first->setText("540.0");
        QCOMPARE(form.first->cursorPosition(), 5);
        // The box nobody types in shows the start of its text.
        form.second->setText("-123456789.000");
        QCOMPARE(form.second->cursorPosition(), 0);
    }

    void watchSeesTheFocusMoveInAWindowThatIsNotActive()
    {
        Form form;
        QWidget other;
        form.window.show();
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        QList<QWidget *> moved;
        auto receiver = std::make_unique<QObject>();
        WatchInactiveFocus(&form.window, receiver.get(), [&](QWidget *now) { moved << now; });
        form.second->setFocus(Qt::MouseFocusReason);
        form.first->setFocus(Qt::MouseFocusReason);
        QCOMPARE(moved, (QList<QWidget *>{form.second, form.first}));
        // In the active window the focus events tell; a receiver gone hears nothing.
        form.window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&form.window));
        moved.clear();
        form.second->setFocus(Qt::MouseFocusReason);
        QVERIFY(moved.isEmpty());
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        receiver.reset();
        form.first->setFocus(Qt::MouseFocusReason);
        QVERIFY(moved.isEmpty());
    }
};

QTEST_MAIN(TstEntryBox)
#include "tst_entrybox.moc"
