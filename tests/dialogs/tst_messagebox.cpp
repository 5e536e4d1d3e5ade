// A message box is wide enough for its whole title beside a title bar's icon
// and buttons: some boxes say why they ask only there ("試験方法が違います。").
#include <QtTest>
#include <QMessageBox>
#include "widgets/prompt.h"

class TstMessageBox : public QObject {
    Q_OBJECT
private slots:
    void titleFitsBesideTheTitleBarButtons_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text");
        QTest::newRow("the method question") << "試験方法が違います。" << "注水法に変更しますか。";
        QTest::newRow("a file error") << "ディスクに空き領域がないため、書き込めません" << "/home/user/調査/No.1.CSE";
        QTest::newRow("a short title") << "透水試験（定常法）" << "透水試験プログラムを終了します";
    }
    void titleFitsBesideTheTitleBarButtons()
    {
        QFETCH(QString, title);
        QFETCH(QString, text);
        Prompt::clearResponders();
        int width = 0;
        QString shownTitle;
        QTimer::singleShot(0, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            QVERIFY(box);
            width = box->width();
            shownTitle = box->windowTitle();
            QTest::keyClick(box, Qt::Key_Escape);
        });
        QCOMPARE(Prompt::message(nullptr, text, title, Prompt::Buttons::OkCancel), Prompt::Answer::Cancel);
        QCOMPARE(shownTitle, title);
        // The title in a bold title-bar font of at least 10 points, and room
        // for an icon and three buttons.
        QFont bold = QApplication::font();
        bold.setBold(true);
        bold.setPointSizeF(qMax(10.0, bold.pointSizeF()));
        QVERIFY2(width >= QFontMetrics(bold).horizontalAdvance(title) + 150,
                 qPrintable(QString("%1 px").arg(width)));
    }
};

QTEST_MAIN(TstMessageBox)
#include "tst_messagebox.moc"
