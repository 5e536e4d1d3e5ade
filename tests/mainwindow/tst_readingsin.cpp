// Readings that come from elsewhere into the main window: a logger file
// through the import window, and the one step back after it.
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include "support_window.h"
#include "dialogs/modal.h"
#include "dialogs/prompt.h"
#include "mainwindow/frmtorikomi.h"
#include "record/mdlmelko.h"

namespace {
Prompt::FileAnswer Chosen(const QString &path)
{
    Prompt::FileAnswer a;
    a.Cancelled = false;
    a.Path = path;
    return a;
}

QByteArray logger(int rows)
{
    QStringList lines{QStringLiteral("経過時間(秒),流量(cc/秒),水位(m)")};
    for (int i = 0; i < rows; ++i)
        lines << QStringLiteral("%1,10,%2").arg(i * 60).arg(-1.5 - 0.05 * i);
    return Cp932Lines(lines);
}
}  // namespace

class TstReadingsIn : public QObject {
    Q_OBJECT
    WindowFixture fx;
    FrmMelkoMa *w = nullptr;
    TestRecord &rec() { return MdlMelko().Record; }
    int windows = 0;

    void importFile(const QByteArray &bytes, bool ok = true, bool allRows = false)
    {
        fx.writeFile("LOG.CSV", bytes);
        Prompt::scriptFiles({Chosen(fx.path("LOG.CSV"))});
        windows = 0;
        SetModalDriverForTests([this, ok, allRows](QDialog &d) {
            ++windows;
            auto *dlg = qobject_cast<FrmTorikomi *>(&d);
            QVERIFY(dlg);
            if (allRows)
                dlg->OptThin[0]->setChecked(true);
            (ok ? dlg->CmdOk : dlg->CmdCancel)->click();
        });
        w->ImportCommand();
        SetModalDriverForTests(nullptr);
    }

private slots:
    void init()
    {
        w = fx.start();
        Prompt::scriptMessages({});
        Prompt::clearRecorded();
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

    void importIntoAnEmptyGridAndUndo()
    {
        importFile(logger(20));
        QCOMPARE(windows, 1);
        QVERIFY(Prompt::recordedMessages().isEmpty());  // nothing to replace
        QCOMPARE(rec().ReadingCount, qint16(20));
        QCOMPARE(rec().Readings[20].ElapsedTime, 1140.0f);
        QCOMPARE(rec().Readings[2].Volume, 600.0f);
        QVERIFY(rec().DataChanged);
        QVERIFY(!rec().KText.isEmpty());
        QCOMPARE(w->T0[0]->text(), QStringLiteral("0.0"));  // the grid from row 1
        QCOMPARE(w->R0[14]->text(), QStringLiteral("-2.200"));
        QVERIFY(!w->TxbTkeisu[0]->text().isEmpty());

        QVERIFY(w->CanUndoReadings());
        w->UndoReadingsCommand();
        QCOMPARE(rec().ReadingCount, qint16(1));
        QCOMPARE(rec().Readings[2].ElapsedTime, 0.0f);
        QCOMPARE(w->R0[0]->text(), QString("0.000"));
        QCOMPARE(w->T0[1]->text(), QString());
        QVERIFY(!w->CanUndoReadings());
    }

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

        Prompt::scriptMessages({Prompt::Answer::Ok});
        importFile(logger(130), true, true);
        QCOMPARE(rec().ReadingCount, qint16(100));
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

    void undoIsGoneOnceTheUserTypes()
    {
        importFile(logger(3));
        FocusOn(w->T0[3]);
        TypeEnter("240");
        QVERIFY(!w->CanUndoReadings());
        w->UndoReadingsCommand();
        QCOMPARE(rec().Readings[4].ElapsedTime, 240.0f);
        QCOMPARE(rec().Readings[3].ElapsedTime, 120.0f);
    }
};

QTEST_MAIN(TstReadingsIn)
#include "tst_readingsin.moc"
