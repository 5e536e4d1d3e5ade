// The main window's costs a user feels: leaving a level box on a full table
// (evaluation and graph redraw), and the start-up to the shown window, both
// inside a running program and as a whole program start (this benchmark
// starts itself as a child that shows the window and ends), each against a
// bare Qt window; the program starts without a print server and with one of
// three printers (tools/cups-test-server.sh, when this runs as root). A plain
// form of the main window's widgets shows what Qt itself needs for them.
// MELKO_COUNT_WIDGETS=1 makes the "main" child list its widgets by class.
#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <QProcess>
#include <cstdlib>
#include <cstring>
#include <unistd.h>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolBar>
#include <QMainWindow>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include "widgets/prompt.h"
#include "mainwindow/frmmelkoma.h"
#include "mainwindow/readingsgrid.h"
#include "mainwindow/startup.h"
#include "record/mdlmelko.h"
#include "record/textfile.h"

class BenchMainWindow : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    QTemporaryDir cupsDir;
    bool cupsRunning = false;
    QString folder() const { return dir.path() + QLatin1Char('/'); }

private slots:
    void cleanupTestCase()
    {
        if (cupsRunning)
            QProcess::execute(QStringLiteral("bash"), {QStringLiteral(MELKO_SOURCE_DIR "/tools/cups-test-server.sh"),
                                                     QStringLiteral("stop"), cupsDir.path()});
    }

    void initTestCase()
    {
        QStringList ini{"MaxData=100", "SheetVersion=0", "TimeUnit=0", "QuantityUnit=0"};
        WriteTextLines(folder() + "CSTSET.INI", ini);
        QStringList perm;
        for (int k = 0; k < 30; ++k)
            perm << QString("\"履歴%1\"").arg(k);
        WriteTextLines(folder() + "PERMITEM.TXT", perm);
    }

    void leaveLevelBoxOnFullTable_data()
    {
        QTest::addColumn<int>("readings");
        for (int n : {100, 1000, 9999})
            QTest::addRow("%d readings", n) << n;
    }

    // Under 16 ms also on a table of 9,999 readings.
    void leaveLevelBoxOnFullTable()
    {
        QFETCH(int, readings);
        QTemporaryDir own;
        const QString ownFolder = own.path() + QLatin1Char('/');
        WriteTextLines(ownFolder + "CSTSET.INI",
                       {QStringLiteral("MaxData=%1").arg(readings), "SheetVersion=0", "TimeUnit=0", "QuantityUnit=0"});
        std::unique_ptr<FrmMelkoMa> w(static_cast<FrmMelkoMa *>(StartMainWindowIn(ownFolder)));
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        TestRecord &rec = MdlMelko().Record;
        QCOMPARE(rec.maxData(), readings);
        w->TxbTdep[0]->setText("5");
        w->TxbTdep[1]->setText("6");
        w->TxbPWL[2]->setText("-1.2");
        for (int i = 1; i <= rec.maxData(); ++i) {
            rec.Readings[i].ElapsedTime = float((i - 1) * 30);
            rec.Readings[i].FlowRate = 10.0f + 20.0f / float(i);
            rec.Readings[i].WaterLevel = -1.5f - 0.8f * (1.0f - 1.0f / float(i));
        }
        w->Grid->RowOffset = 40;
        w->RefreshGrid();
        QCOMPARE(rec.ReadingCount, qint16(readings));
        w->Grid->R0[5]->setFocus();
        QBENCHMARK {
            // Focus in the level box of row 46, then leave it for its time box.
            w->Grid->R0[5]->setFocus();
            w->Grid->T0[6]->setFocus();
        }
        QCOMPARE(rec.ReadingCount, qint16(readings));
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
            w->Grid->VScroll1->setValue(value);
        }
        QCOMPARE(w->Grid->RowOffset, value - 14);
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

    // From the start of the process to the shown window and the end.
    void programStartToShownMainWindow() { startChild(QStringLiteral("main")); }
    void programStartOfABareWindow() { startChild(QStringLiteral("bare")); }
    // A bare window with one line of Japanese text: the font set-up that any
    // window with text pays.
    void programStartOfABareWindowWithText() { startChild(QStringLiteral("text")); }
    // Qt's own floor for a form of this size: as many line edits, labels,
    // combo boxes, option buttons, frames, menus and tool buttons as the
    // main window has, with Japanese captions in the form's font, placed
    // and shown, and nothing of the program behind them.
    void programStartOfAPlainFormOfTheSameWidgets() { startChild(QStringLiteral("form")); }
    // The same with a print server of three printers, the default "PDF".
    void programStartToShownMainWindowWithPrintServer() { startChild(QStringLiteral("main"), true); }
    void programStartOfABareWindowWithPrintServer() { startChild(QStringLiteral("bare"), true); }

private:
    bool startPrintServer()
    {
        if (cupsRunning)
            return true;
        QProcess p;
        p.start(QStringLiteral("bash"), {QStringLiteral(MELKO_SOURCE_DIR "/tools/cups-test-server.sh"),
                                        QStringLiteral("start"), cupsDir.path(),
                                        QString::number(QCoreApplication::applicationPid())});
        cupsRunning = p.waitForFinished(30000) && p.exitCode() == 0;
        if (!cupsRunning)
            qWarning("no print server: %s", p.readAllStandardError().constData());
        return cupsRunning;
    }

    QProcessEnvironment childEnvironment(bool printServer)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        if (printServer)
            env.insert(QStringLiteral("CUPS_SERVER"), cupsDir.path() + QStringLiteral("/cups.sock"));
        else
            env.insert(QStringLiteral("CUPS_SERVER"), dir.path() + QStringLiteral("/no-print-server.sock"));
        return env;
    }

    // Milliseconds from the start of a child to its end.
    double runChild(const QString &kind, const QProcessEnvironment &env)
    {
        QElapsedTimer t;
        t.start();
        QProcess p;
        p.setProcessEnvironment(env);
        p.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--start"), kind, folder()});
        if (!p.waitForFinished(30000) || p.exitCode() != 0)
            return -1;
        return double(t.nsecsElapsed()) / 1e6;
    }

    // A program start is short and the machine's load shifts: the median of
    // many starts, the kinds taken in turn so that each meets the same load.
    void startChild(const QString &kind, bool printServer = false)
    {
        if (printServer && !startPrintServer())
            QSKIP("the print server cannot run here (root and cupsd needed)");
        const QProcessEnvironment env = childEnvironment(printServer);
        const QStringList kinds{QStringLiteral("bare"), kind};
        QList<double> times[2];
        for (int round = 0; round < 15; ++round)
            for (int k = 0; k < 2; ++k) {
                const double ms = runChild(kinds[k], env);
                QVERIFY(ms >= 0);
                times[k].append(ms);
            }
        for (QList<double> &t : times)
            std::sort(t.begin(), t.end());
        const double bare = times[0][times[0].size() / 2], own = times[1][times[1].size() / 2];
        if (kind != QLatin1String("bare"))
            qInfo("%s: %.1f ms, %.2f times a bare window (%.1f ms)", qPrintable(kind), own, own / bare, bare);
        QTest::setBenchmarkResult(own, QTest::WalltimeMilliseconds);
    }
};

// The child of the program-start benchmarks: shows the window, then ends at
// once, so that what a program does after its window is up (and the tearing
// down) is not counted.
static int startAndShow(int argc, char **argv)
{
    const bool program = std::strcmp(argv[2], "main") == 0;
    if (program)
        StartFontWarmUp();  // as main() does
    QApplication app(argc, argv);
    if (std::strcmp(argv[2], "bare") == 0 || std::strcmp(argv[2], "text") == 0) {
        QMainWindow w;
        w.resize(720, 580);
        if (std::strcmp(argv[2], "text") == 0)
            w.setCentralWidget(new QLineEdit(QStringLiteral("透水試験（定常法）")));
        w.show();
        _exit(QTest::qWaitForWindowExposed(&w) ? 0 : 1);
    }
    if (std::strcmp(argv[2], "form") == 0) {
        QMainWindow w;
        w.setFont(QFont(QStringLiteral("IPAPGothic"), 9));
        for (const char *menu : {"ファイル(&F)", "印刷(&P)", "設定(&S)", "ヘルプ(&H)"}) {
            QMenu *m = w.menuBar()->addMenu(QString::fromUtf8(menu));
            for (int i = 0; i < 6; ++i)
                m->addAction(QStringLiteral("データシート様式%1(&%1)...").arg(i));
        }
        QToolBar *bar = w.addToolBar(QStringLiteral("標準"));
        for (int i = 0; i < 8; ++i)
            bar->addAction(QStringLiteral("新規%1").arg(i));
        auto *form = new QWidget;
        w.setCentralWidget(form);
        auto at = [](QWidget *x, int i, int columns, int width) {
            x->setGeometry(8 + (i % columns) * (width + 6), 8 + (i / columns) * 24, width, 20);
        };
        for (int i = 0; i < 3; ++i) {
            auto *c = new QComboBox(form);
            c->setEditable(true);
            at(c, i, 3, 200);
        }
        for (int i = 0; i < 47; ++i)
            at(new QLabel(QStringLiteral("試験区間%1(&W)").arg(i), form), i + 6, 6, 100);
        for (int i = 0; i < 87; ++i)
            at(new QLineEdit(form), i + 60, 6, 100);
        for (int i = 0; i < 13; ++i)
            at(new QRadioButton(QStringLiteral("揚水法%1").arg(i), form), i + 150, 6, 100);
        for (int i = 0; i < 6; ++i)
            at(new QGroupBox(QStringLiteral("水量単位%1").arg(i), form), i + 168, 6, 100);
        at(new QPlainTextEdit(form), 174, 6, 100);
        at(new QPushButton(QStringLiteral("挿入(&I)"), form), 175, 6, 100);
        at(new QPushButton(QStringLiteral("削除(&R)"), form), 176, 6, 100);
        at(new QScrollBar(Qt::Vertical, form), 177, 6, 100);
        w.resize(720, 580);
        w.show();
        _exit(QTest::qWaitForWindowExposed(&w) ? 0 : 1);
    }
    QWidget *w = StartMainWindowIn(QString::fromLocal8Bit(argv[3]));
    const bool shown = QTest::qWaitForWindowExposed(w);
    if (qEnvironmentVariableIsSet("MELKO_COUNT_WIDGETS")) {
        QMap<QString, int> n;
        for (QObject *o : w->findChildren<QWidget *>())
            ++n[QString::fromLatin1(o->metaObject()->className())];
        for (auto it = n.cbegin(); it != n.cend(); ++it)
            fprintf(stderr, "%s %d\n", qPrintable(it.key()), it.value());
    }
    _exit(shown ? 0 : 1);
}

int main(int argc, char **argv)
{
    if (argc >= 4 && std::strcmp(argv[1], "--start") == 0)
        return startAndShow(argc, argv);
    QApplication app(argc, argv);
    BenchMainWindow bench;
    return QTest::qExec(&bench, argc, argv);
}
#include "bench_mainwindow.moc"
