// The access key of an option group puts the focus on its chosen button,
// whichever button had the focus last: a Space there changes nothing.
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include "support_window.h"
#include "record/mdlmelko.h"

class TstOptionGroups : public QObject {
    Q_OBJECT
    WindowFixture fx;
    FrmMelkoMa *w = nullptr;

    QRadioButton *button(const QString &group, int i)
    {
        if (group == "method")
            return w->OptPackr[i];
        if (group == "timing")
            return w->OptHkTime[i];
        if (group == "aquifer")
            return w->OptWR[i];
        if (group == "form")
            return w->OptJGSver[i];
        if (group == "quantity")
            return w->OptTani[i];
        return w->OptTani[3 + i];
    }

private slots:
    void init() { w = fx.startScripted(); }
    void cleanup() { fx.w.reset(); }

    void accessKeyFocusesTheChosenButton_data()
    {
        QTest::addColumn<QString>("group");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("chosen");
        QTest::addColumn<int>("lastFocused");
        QTest::newRow("試験方法(&A)") << "method" << int(Qt::Key_A) << 1 << 0;
        QTest::newRow("試験方法(&A), the other way") << "method" << int(Qt::Key_A) << 0 << 1;
        QTest::newRow("平衡水位測定(&J)") << "timing" << int(Qt::Key_J) << 1 << 0;
        QTest::newRow("帯水層区分(&V)") << "aquifer" << int(Qt::Key_V) << 0 << 1;
        QTest::newRow("データシート様式(&E)") << "form" << int(Qt::Key_E) << 0 << 1;
        QTest::newRow("水量単位(&Q)") << "quantity" << int(Qt::Key_Q) << 2 << 0;
        QTest::newRow("時間単位(&U)") << "time" << int(Qt::Key_U) << 0 << 1;
    }
    void accessKeyFocusesTheChosenButton()
    {
        QFETCH(QString, group);
        QFETCH(int, key);
        QFETCH(int, chosen);
        QFETCH(int, lastFocused);
        // The other button had the focus; then a test was opened that chose
        // this one, and the user went on in a box.
        button(group, lastFocused)->setFocus(Qt::TabFocusReason);
        button(group, chosen)->setChecked(true);
        FocusOn(w->TxbJikoku);
        Press(key, Qt::AltModifier);
        QCOMPARE(Focused(), button(group, chosen));
        Press(Qt::Key_Space);
        QVERIFY(button(group, chosen)->isChecked());
        QVERIFY(!button(group, lastFocused)->isChecked());
    }
};

QTEST_MAIN(TstOptionGroups)
#include "tst_optiongroups.moc"
