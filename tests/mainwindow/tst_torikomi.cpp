// The import window of a logger file: what it finds in the file by itself,
// and the preview it shows for the choices of the user.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>
#include "mainwindow/frmmelkoma.h"
#include "mainwindow/frmtorikomi.h"
#include "canvas/canvas.h"
#include "record/cp932.h"

namespace {
// A pressure-transducer logger: two lines of preamble, time stamps across
// midnight, depth below the pipe top, one line the logger marked faulty.
QByteArray loggerFile()
{
    QString text = QStringLiteral("ロガー LX-100 シリアル 0042\r\n日時,流量(L/min),水位深度(m)\r\n");
    for (int i = 0; i < 40; ++i) {
        const int s = 23 * 3600 + 59 * 60 + 30 * i;  // every 30 s from 23:59:00
        const QTime t = QTime(0, 0).addSecs(s % 86400);
        const QString day = s >= 86400 ? QStringLiteral("2026/12/21") : QStringLiteral("2026/12/20");
        text += day + QLatin1Char(' ') + t.toString(QStringLiteral("HH:mm:ss"))
              + QStringLiteral(",%1,%2\r\n").arg(0.6).arg(2.0 + 0.01 * i);
        if (i == 5)
            text += QStringLiteral("2026/12/20 23:59:45,ERR,ERR\r\n");
    }
    return EncodeCp932(text);
}

TestRecord recordInCc()
{
    TestRecord rec;
    rec.QuantityUnit = 0;
    rec.TimeUnit = 0;
    rec.PipeTopHeight = 0.5f;
    rec.SectionDepth[0] = 5;
    rec.SectionDepth[1] = 6;
    rec.EquilibriumLevel = -1.2f;
    return rec;
}
}  // namespace

class TstTorikomi : public QObject {
    Q_OBJECT
private slots:
    void findsTheFileLayoutAndPreviews()
    {
        AppSettings settings;
        FrmTorikomi dlg(QStringLiteral("/tmp/LX100.CSV"), loggerFile(), recordInCc(), settings);
        QCOMPARE(dlg.CmbEncoding->currentIndex(), int(TextEncoding::Cp932));
        QCOMPARE(dlg.CmbSeparator->currentIndex(), 0);
        QCOMPARE(dlg.SpnHeader->value(), 2);
        QVERIFY(dlg.TxtHead->toPlainText().contains(QStringLiteral("ロガー LX-100")));
        QCOMPARE(dlg.CmbTimeKind->currentIndex(), int(LoggerSettings::DateTime));
        QCOMPARE(dlg.CmbQCol->currentIndex(), 2);  // (none), column 1, column 2
        QCOMPARE(dlg.CmbQUnit->currentIndex(), 1);
        QCOMPARE(dlg.CmbQTime->currentIndex(), 1);
        QCOMPARE(dlg.CmbLevelCol->currentIndex(), 3);
        QCOMPARE(dlg.CmbLevelKind->currentIndex(), int(LoggerSettings::DepthBelowPipeTop));
        QCOMPARE(dlg.TxbPipeTop->text(), QStringLiteral("0.50"));

        const TestRecord &p = dlg.PreviewRecord();
        QCOMPARE(p.ReadingCount, qint16(40));
        QCOMPARE(p.Readings[1].ElapsedTime, 0.0f);
        QCOMPARE(p.Readings[40].ElapsedTime, 39 * 30.0f);  // across midnight
        QCOMPARE(p.Readings[2].FlowRate, 10.0f);            // 0.6 L/min in cc/s
        QCOMPARE(p.Readings[1].WaterLevel, -1.5f);
        QCOMPARE(dlg.GrdPreview->rowCount(), 40);
        QCOMPARE(dlg.GrdPreview->item(1, 2)->text(), QStringLiteral("300.0"));
        QVERIFY(dlg.TxtSkipped->toPlainText().startsWith(QStringLiteral("9行目:")));
        QVERIFY(dlg.LblCount->text().contains(QStringLiteral("k=")));
        QVERIFY(dlg.CmdOk->isEnabled());

        // One row a minute, then the level as GL: the preview follows.
        dlg.SpnSeconds->setValue(60);
        dlg.OptThin[2]->setChecked(true);
        QCOMPARE(dlg.PreviewRecord().ReadingCount, qint16(21));  // and the last row
        QCOMPARE(dlg.PreviewRecord().Readings[21].ElapsedTime, 1170.0f);
        QCOMPARE(dlg.PreviewRecord().Readings[2].Volume, 600.0f);
        dlg.CmbLevelKind->setCurrentIndex(LoggerSettings::GroundLevel);
        QCOMPARE(dlg.PreviewRecord().Readings[1].WaterLevel, 2.0f);
    }

    void proposesThinningForALongLog()
    {
        // 1,800 one-second rows do not fit 100 rows: one row per 20 s does.
        QStringList lines{QStringLiteral("t,h")};
        for (int i = 0; i < 1800; ++i)
            lines << QStringLiteral("%1,-1.5").arg(i);
        AppSettings settings;
        FrmTorikomi dlg(QStringLiteral("x.csv"), lines.join("\r\n").toLatin1(), recordInCc(), settings);
        QVERIFY(dlg.OptThin[2]->isChecked());
        QCOMPARE(dlg.SpnSeconds->value(), 20);
        QCOMPARE(dlg.PreviewRecord().ReadingCount, qint16(91));
        QVERIFY(!dlg.LblCount->text().contains(QStringLiteral("超える")));
    }

    void aFileWithNoReadings()
    {
        AppSettings settings;
        FrmTorikomi dlg(QStringLiteral("x.csv"), QByteArray("\xEF\xBB\xBFname,remark\r\nfoo,bar\r\n"), recordInCc(), settings);
        QCOMPARE(dlg.CmbEncoding->currentIndex(), int(TextEncoding::Utf8Bom));
        QCOMPARE(dlg.PreviewRecord().Readings[1].ElapsedTime, 0.0f);
        QVERIFY(!dlg.CmdOk->isEnabled());
    }
};

QTEST_MAIN(TstTorikomi)
#include "tst_torikomi.moc"
