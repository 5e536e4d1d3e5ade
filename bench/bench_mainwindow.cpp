// The main window's costs a user feels: leaving a level box on a full table
// (evaluation and graph redraw), and the start-up to the shown window.
#include <QApplication>
#include <QLineEdit>
#include <QMainWindow>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include "dialogs/prompt.h"
#include "mainwindow/frmmelkoma.h"
#include "mainwindow/startup.h"
#include "record/mdlmelko.h"
#include "record/textfile.h"

class BenchMainWindow : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    QString folder() const { return dir.path() + QLatin1Char('/'); }

private slots:
    void initTestCase()
    {
        QStringList ini{"MaxData=100", "SheetVersion=0", "TimeUnit=0", "QuantityUnit=0"};
        WriteTextLines(folder() + "CSTSET.INI", ini);
        QStringList perm;
        for (int k = 0; k < 30; ++k)
            perm << QString("\"履歴%1\"").arg(k);
        WriteTextLines(folder() + "PERMITEM.TXT", perm);
    }

    void leaveLevelBoxOnFullTable()
    {
        std::unique_ptr<FrmMelkoMa> w(static_cast<FrmMelkoMa *>(StartMainWindowIn(folder())));
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        TestRecord &rec = MdlMelko().Record;
        QCOMPARE(rec.maxData(), 100);
        w->TxbTdep[0]->setText("5");
        w->TxbTdep[1]->setText("6");
        w->TxbPWL[2]->setText("-1.2");
        for (int i = 1; i <= rec.maxData(); ++i) {
            rec.Readings[i].ElapsedTime = float((i - 1) * 30);
            rec.Readings[i].FlowRate = 10.0f + 20.0f / float(i);
            rec.Readings[i].WaterLevel = -1.5f - 0.8f * (1.0f - 1.0f / float(i));
        }
        w->RowOffset = 40;
        w->RefreshGrid();
        QCOMPARE(rec.ReadingCount, qint16(100));
        w->R0[5]->setFocus();
        QBENCHMARK {
            // Focus in the level box of row 46, then leave it for its time box.
            w->R0[5]->setFocus();
            w->T0[6]->setFocus();
        }
        QCOMPARE(rec.ReadingCount, qint16(100));
        QVERIFY(!w->TxbTkeisu[0]->text().isEmpty());
        w->hide();
    }

    void scrollFullTableOneRow()
    {
        // A scroll-bar step: the focused box stored, 15 rows redisplayed,
        // the evaluation, the focus into a level box.
        std::unique_ptr<FrmMelkoMa> w(static_cast<FrmMelkoMa *>(StartMainWindowIn(folder())));
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        TestRecord &rec = MdlMelko().Record;
        for (int i = 1; i <= rec.maxData(); ++i) {
            rec.Readings[i].ElapsedTime = float((i - 1) * 30);
            rec.Readings[i].FlowRate = 10.0f + 20.0f / float(i);
            rec.Readings[i].WaterLevel = -1.5f - 0.8f * (1.0f - 1.0f / float(i));
        }
        w->RefreshGrid();
        QCOMPARE(rec.ReadingCount, qint16(100));
        int value = 54;
        QBENCHMARK {
            value = value == 54 ? 55 : 54;
            w->VScroll1->setValue(value);
        }
        QCOMPARE(w->RowOffset, value - 14);
        w->hide();
    }

    void startUpToShownMainWindow()
    {
        QBENCHMARK {
            std::unique_ptr<QWidget> w(StartMainWindowIn(folder()));
            QVERIFY(QTest::qWaitForWindowExposed(w.get()));
            w->hide();
        }
    }

    void startUpOfABareWindow()
    {
        QBENCHMARK {
            QMainWindow w;
            w.resize(720, 580);
            w.show();
            QVERIFY(QTest::qWaitForWindowExposed(&w));
            w.hide();
        }
    }
};

QTEST_MAIN(BenchMainWindow)
#include "bench_mainwindow.moc"
