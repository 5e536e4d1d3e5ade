// The import window of a logger file: what it finds in the file by itself,
// and the preview it shows for the choices of the user.
#include <QApplication>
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
#include "mainwindow/loggerimportdialog.h"
#include "canvas/canvas.h"
#include "record/cp932.h"

namespace {
// A pressure-transducer logger: two lines of preamble, time stamps across
// midnight, depth below the pipe top, one line the logger marked faulty.
QByteArray loggerFile()
{
    QString text = QStringLiteral("ロガー LX-100 シリアル 0042\r\n日時,流量(L/min),水位深度(m)\r\n");
    for (int i = 0; i < 40; ++i) {
        // Starts at 86340 s of the day. Row 2 reaches 86400, which the remainder turns into
        // 00:00:00, and from the same row on the date is the next day.
        const int s = 23 * 3600 + 59 * 60 + 30 * i;  // every 30 s from 23:59:00
        const QTime t = QTime(0, 0).addSecs(s % 86400);
        const QString day = s >= 86400 ? QStringLiteral("2026/12/21") : QStringLiteral("2026/12/20");
        text += day + QLatin1Char(' ') + t.toString(QStringLiteral("HH:mm:ss"))
              + QStringLiteral(",%1,%2\r\n").arg(0.6).arg(2.0 + 0.01 * i);
        if (i == 5)
            text += QStringLiteral("2026/12/20 23:59:45,ERR,ERR\r\n");
    }
    // The heads are in Japanese, so the bytes are valid CP932 but not UTF-8, which gives the
    // dialog an encoding to find.
    return EncodeCp932(text);
}

TestRecord recordInCc()
{
    TestRecord rec;
    // With both units at 0 the record counts cubic centimetres and seconds, so the expected flow
    // rates below are in cc/s.
    rec.QuantityUnit = 0;
    rec.TimeUnit = 0;
    // The pipe top is 0.5 m above ground, so a depth of 2.0 m below it becomes the level 0.5 - 2.0
    // = -1.5.
    rec.PipeTopHeight = 0.5f;
    rec.SectionDepth[0] = 5;
    rec.SectionDepth[1] = 6;
    rec.EquilibriumLevel = -1.2f;
    return rec;
}
}  // namespace

// Each test hands the dialog a name, the bytes of a file, a record and fresh settings, so no file
// has to exist and no choice carries over from another test. The constructor finds the layout and
// fills the preview; a test then reads the boxes and PreviewRecord(), or changes a box and reads
// the preview again. A large file is the exception in timing: its constructor returns while the
// reader is still at work, and FinishReading() or StopReading() has to come before its final
// figures are read.
class TstLoggerImportDialog : public QObject {
    Q_OBJECT
private slots:
    void findsTheFileLayoutAndPreviews()
    {
        AppSettings settings;
        LoggerImportDialog dlg(QStringLiteral("/tmp/LX100.CSV"), loggerFile(), recordInCc(), settings);
        // Here and for the kinds of time and level the index is compared with the enum value, so
        // the entries of these boxes have to stay in the order of their enums.
        QCOMPARE(dlg.CmbEncoding->currentIndex(), int(TextEncoding::Cp932));
        QCOMPARE(dlg.CmbSeparator->currentIndex(), 0);
        QCOMPARE(dlg.SpnHeader->value(), 2);
        QVERIFY(dlg.TxtHead->toPlainText().contains(QStringLiteral("ロガー LX-100")));
        QCOMPARE(dlg.CmbTimeKind->currentIndex(), int(LoggerSettings::DateTime));
        QCOMPARE(dlg.CmbQCol->currentIndex(), 2);  // (none), column 1, column 2
        // Litres are entry 1 and minutes entry 1 of the next box, both read from "(L/min)" in the
        // head.
        QCOMPARE(dlg.CmbQUnit->currentIndex(), 1);
        QCOMPARE(dlg.CmbQTime->currentIndex(), 1);
        QCOMPARE(dlg.CmbLevelCol->currentIndex(), 3);
        QCOMPARE(dlg.CmbLevelKind->currentIndex(), int(LoggerSettings::DepthBelowPipeTop));
        QCOMPARE(dlg.TxbPipeTop->text(), QStringLiteral("0.50"));

        const TestRecord &p = dlg.PreviewRecord();
        // 41 lines follow the heads; the one marked ERR gives no reading.
        QCOMPARE(p.ReadingCount, qint16(40));
        QCOMPARE(p.Readings[1].ElapsedTime, 0.0f);
        QCOMPARE(p.Readings[40].ElapsedTime, 39 * 30.0f);  // across midnight
        // 0.6 L/min is 600 cc in 60 s. The values are chosen so that the float comes out equal to
        // the expected one.
        QCOMPARE(p.Readings[2].FlowRate, 10.0f);            // 0.6 L/min in cc/s
        QCOMPARE(p.Readings[1].WaterLevel, -1.5f);
        QCOMPARE(dlg.GrdPreview->rowCount(), 40);
        // Table rows count from 0 and readings from 1, so row 1 is Readings[2]. Its volume is 10
        // cc/s over 30 s = 300 cc.
        QCOMPARE(dlg.GrdPreview->item(1, 2)->text(), QStringLiteral("300.0"));
        QVERIFY(dlg.TxtSkipped->toPlainText().startsWith(QStringLiteral("9行目:")));
        QVERIFY(dlg.LblCount->text().contains(QStringLiteral("k=")));
        QVERIFY(dlg.CmdOk->isEnabled());

        // One row a minute, then the level as GL: the preview follows.
        dlg.SpnSeconds->setValue(60);
        dlg.OptThin[2]->setChecked(true);
        // The log runs from 0 to 1170 s. One row a minute keeps 0, 60 and so on to 1140, which is
        // 20 rows, and the last row makes 21.
        QCOMPARE(dlg.PreviewRecord().ReadingCount, qint16(21));  // and the last row
        QCOMPARE(dlg.PreviewRecord().Readings[21].ElapsedTime, 1170.0f);
        // Volumes are worked out again for the rows that are kept: 10 cc/s over 60 s, no longer
        // over 30.
        QCOMPARE(dlg.PreviewRecord().Readings[2].Volume, 600.0f);
        dlg.CmbLevelKind->setCurrentIndex(LoggerSettings::GroundLevel);
        // Read as a ground level, the 2.0 of the file is taken as it stands, without the pipe top.
        QCOMPARE(dlg.PreviewRecord().Readings[1].WaterLevel, 2.0f);
    }

    void proposesThinningForALongLog()
    {
        // 1,800 one-second rows do not fit 100 rows: one row per 20 s does.
        QStringList lines{QStringLiteral("t,h")};
        // Times run from 0 to 1799 s. Steps of 18 s would keep 100 rows up to 1782 and the last
        // row as the 101st, one too many.
        for (int i = 0; i < 1800; ++i)
            lines << QStringLiteral("%1,-1.5").arg(i);
        AppSettings settings;
        // The joined text has no line break at its end, and the last line counts all the same.
        LoggerImportDialog dlg(QStringLiteral("x.csv"), lines.join("\r\n").toLatin1(), recordInCc(), settings);
        QVERIFY(dlg.OptThin[2]->isChecked());
        QCOMPARE(dlg.SpnSeconds->value(), 20);
        // Steps of 20 s keep 0 to 1780, which is 90 rows, and the row at 1799 is added.
        QCOMPARE(dlg.PreviewRecord().ReadingCount, qint16(91));
        QVERIFY(!dlg.LblCount->text().contains(QStringLiteral("超える")));
    }

    void guessesFromTheHeads_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("timeCol");
        QTest::addColumn<int>("timeKind");
        // The column boxes do not count alike: the time box starts with the first column at 0,
        // while the flow and level boxes have "(none)" at 0 and the first column at 1.
        QTest::addColumn<int>("qCol");  // the combo's index: 0 none, then the columns
        QTest::addColumn<int>("qKind");
        QTest::addColumn<int>("qUnit");
        QTest::addColumn<int>("qPer");
        QTest::addColumn<int>("levelCol");
        const int s = LoggerSettings::ElapsedSeconds, m = LoggerSettings::ElapsedMinutes, d = LoggerSettings::DateTime;
        const int flow = LoggerSettings::FlowRate, interval = LoggerSettings::IntervalVolume, total = LoggerSettings::TotalVolume;
        // "cm3" contains "m3", so a search for the larger unit alone would choose cubic metres.
        QTest::newRow("cm3/s is cubic centimetres")
            << "経過時間(秒),流量(cm3/s),水位(m)\r\n0,10,-1.5\r\n60,10,-1.6\r\n" << 0 << s << 2 << flow << 0 << 0 << 3;
        // The row numbers rise evenly, as a time would, but the head of the second column decides.
        // The expected "per" value of this row is not compared, as an interval volume has no time
        // in its unit.
        QTest::newRow("an interval volume in litres, row numbers first")
            << "No.,経過時間(分),区間流量(L),水位(m)\r\n1,0,0,-1.5\r\n2,1,0.6,-1.6\r\n" << 1 << m << 3 << interval << 1 << 1 << 4;
        QTest::newRow("a totaliser in m3, depths")
            << "日時,積算流量(m3),水深(m)\r\n2026/12/20 10:00:00,1.5,2.0\r\n2026/12/20 10:01:00,1.6,2.1\r\n" << 0 << d << 2
            << total << 2 << 1 << 3;
        // The unit stands without brackets and is set off by a blank only. The time head names no
        // unit, and seconds are expected.
        QTest::newRow("a word of its own, per minute")
            << "time,flow L/min,level\r\n0,0.6,-1.5\r\n60,0.6,-1.6\r\n" << 0 << s << 2 << flow << 1 << 1 << 3;
        // "㏄" is one character of its own, not two letters, and has to be recognised as such.
        QTest::newRow("the unit sign for cc, per minute")
            << "t,Q(㏄/分),h\r\n0,600,-1.5\r\n60,600,-1.6\r\n" << 0 << s << 2 << flow << 0 << 1 << 3;
        QTest::newRow("cc after a Japanese name")
            << "経過時間(秒),流量cc/秒,水位(m)\r\n0,10,-1.5\r\n" << 0 << s << 2 << flow << 0 << 0 << 3;
        // Without heads only the values can tell: the time stamps of the second column win over
        // the rising numbers of the first.
        QTest::newRow("row numbers without a head beside time stamps")
            << "1,2026/12/20 10:00:00,0.6,-1.5\r\n2,2026/12/20 10:01:00,0.6,-1.6\r\n" << 1 << d << 3 << flow << 0 << 0 << 4;
    }
    void guessesFromTheHeads()
    {
        QFETCH(QString, text);
        QFETCH(int, timeCol);
        QFETCH(int, timeKind);
        QFETCH(int, qCol);
        QFETCH(int, qKind);
        QFETCH(int, qUnit);
        QFETCH(int, qPer);
        QFETCH(int, levelCol);
        AppSettings settings;
        LoggerImportDialog dlg(QStringLiteral("x.csv"), EncodeCp932(text), recordInCc(), settings);
        QCOMPARE(dlg.CmbTimeCol->currentIndex(), timeCol);
        QCOMPARE(dlg.CmbTimeKind->currentIndex(), timeKind);
        QCOMPARE(dlg.CmbQCol->currentIndex(), qCol);
        QCOMPARE(dlg.CmbQKind->currentIndex(), qKind);
        QCOMPARE(dlg.CmbQUnit->currentIndex(), qUnit);
        // Only a flow rate is a quantity per time, so the box is left unchecked for the two kinds
        // of volume.
        if (qKind == LoggerSettings::FlowRate)
            QCOMPARE(dlg.CmbQTime->currentIndex(), qPer);
        QCOMPARE(dlg.CmbLevelCol->currentIndex(), levelCol);
    }

    void theTimeKindFollowsTheColumn()
    {
        AppSettings settings;
        LoggerImportDialog dlg(QStringLiteral("x.csv"),
                        EncodeCp932("日時,経過時間(分),流量(L/min),水位(m)\r\n2026/12/20 10:00:00,0,0.6,-1.5\r\n"
                                    "2026/12/20 10:01:00,1,0.6,-1.6\r\n"),
                        recordInCc(), settings);
        QCOMPARE(dlg.CmbTimeKind->currentIndex(), int(LoggerSettings::DateTime));
        // Changing the box from code sends the same change signal as the user's choice, and the
        // kind of time has to follow the new column.
        dlg.CmbTimeCol->setCurrentIndex(1);
        QCOMPARE(dlg.CmbTimeKind->currentIndex(), int(LoggerSettings::ElapsedMinutes));
        // 1 minute in the file becomes 60 s, the time unit of the record.
        QCOMPARE(dlg.PreviewRecord().Readings[2].ElapsedTime, 60.0f);
        // Going back shows that the kind is found anew for the column and does not stick at
        // minutes.
        dlg.CmbTimeCol->setCurrentIndex(0);
        QCOMPARE(dlg.CmbTimeKind->currentIndex(), int(LoggerSettings::DateTime));
    }

    void accessKeysMoveToTheirBoxes_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("box");
        QTest::newRow("&E") << int(Qt::Key_E) << "CmbEncoding";
        QTest::newRow("&S") << int(Qt::Key_S) << "CmbSeparator";
        QTest::newRow("&H") << int(Qt::Key_H) << "SpnHeader";
        QTest::newRow("&T") << int(Qt::Key_T) << "CmbTimeCol";
        QTest::newRow("&Q") << int(Qt::Key_Q) << "CmbQCol";
        QTest::newRow("&L") << int(Qt::Key_L) << "CmbLevelCol";
        QTest::newRow("&M") << int(Qt::Key_M) << "OptThin0";
    }
    void accessKeysMoveToTheirBoxes()
    {
        QFETCH(int, key);
        QFETCH(QString, box);
        AppSettings settings;
        LoggerImportDialog dlg(QStringLiteral("/tmp/LX100.CSV"), loggerFile(), recordInCc(), settings);
        dlg.show();
        // Access keys work in an active window only, and focusWidget() can be null before that.
        QVERIFY(QTest::qWaitForWindowActive(&dlg));
        // The window starts on the first column choice.
        QCOMPARE(QApplication::focusWidget(), dlg.CmbTimeCol);
        const QHash<QString, QWidget *> boxes{{"CmbEncoding", dlg.CmbEncoding}, {"CmbSeparator", dlg.CmbSeparator},
                                             {"SpnHeader", dlg.SpnHeader},     {"CmbTimeCol", dlg.CmbTimeCol},
                                             {"CmbQCol", dlg.CmbQCol},         {"CmbLevelCol", dlg.CmbLevelCol},
                                             {"OptThin0", dlg.OptThin[0]}};
        // This box has the focus from the start, so its row would pass without the key. The focus
        // is moved away first.
        if (box == QLatin1String("CmbTimeCol"))
            dlg.CmbQCol->setFocus();
        // Sent to the widget that has the focus, as typing would be.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), Qt::AltModifier);
        QWidget *f = QApplication::focusWidget();
        QWidget *want = boxes.value(box);
        // A box may leave the focus to a widget inside it, so a focused child counts as well.
        QVERIFY2(f == want || (f && want && want->isAncestorOf(f)), qPrintable(box));
    }

    void aStrayArrowKeyLeavesTheEncoding()
    {
        AppSettings settings;
        LoggerImportDialog dlg(QStringLiteral("/tmp/LX100.CSV"), loggerFile(), recordInCc(), settings);
        dlg.show();
        QVERIFY(QTest::qWaitForWindowActive(&dlg));
        // Goes to the box that has the focus when the window opens. If that were the encoding box,
        // the key would change the encoding and with it all of the text shown.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        QCOMPARE(dlg.CmbEncoding->currentIndex(), int(TextEncoding::Cp932));
        QVERIFY(dlg.TxtHead->toPlainText().contains(QStringLiteral("ロガー LX-100")));
    }

    void quotedThousandsAndUtf16()
    {
        // A spreadsheet's CSV with 1,200 s quoted, and its "Unicode text".
        AppSettings settings;
        const QString text = QStringLiteral("経過時間(秒)\t流量(cc/秒)\t水位(m)\r\n0\t10\t-1.5\r\n\"1,200\"\t10\t-1.6\r\n");
        // The byte order mark FF FE announces little-endian order, so the loop appends the low
        // byte first: a tab, U+0009, becomes 09 00.
        QByteArray utf16("\xFF\xFE");
        for (QChar c : text)
            utf16.append(char(c.unicode() & 0xFF)).append(char(c.unicode() >> 8));
        LoggerImportDialog dlg(QStringLiteral("x.txt"), utf16, recordInCc(), settings);
        QCOMPARE(dlg.CmbEncoding->currentIndex(), int(TextEncoding::Utf16Le));
        // The fields are divided by tabs, entry 1; a comma is entry 0.
        QCOMPARE(dlg.CmbSeparator->currentIndex(), 1);
        QCOMPARE(dlg.PreviewRecord().ReadingCount, qint16(2));
        // The comma inside the quotes is a thousands mark, so "1,200" is one field with the value
        // 1200.
        QCOMPARE(dlg.PreviewRecord().Readings[2].ElapsedTime, 1200.0f);
        QVERIFY(dlg.TxtHead->toPlainText().contains(QStringLiteral("経過時間(秒)")));
    }

    void craftedFilesOpenAtOnce_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("readings");
        // The window thins by itself above MaxData rows: a time of 1e30 and
        // a date of 9999/12/31 among 200 rows once hung it.
        QByteArray huge("t,q,h\r\n");
        // 200 rows with times 0 to 199, and the row added below as the 201st, so the file is over
        // the limit and thinning sets in.
        for (int i = 0; i < 200; ++i)
            huge += QByteArray::number(i) + ",1,-1\r\n";
        // An interval wide enough for 1e30 swallows the times 0 to 199 whole. The first row and
        // the last are left, hence 2.
        QTest::newRow("a time of 1e30") << huge + "1e30,1,-1\r\n" << 2;
        QByteArray dates("t,q,h\r\n");
        // Only HH, mm and ss are replaced; the digits and slashes of the date are not format
        // letters and are copied as they are. The times run from 10:00:00 to 10:03:19.
        for (int i = 0; i < 200; ++i)
            dates += QTime(10, 0).addSecs(i).toString("2026/01/01 HH:mm:ss").toLatin1() + ",1,-1\r\n";
        QTest::newRow("a date of 9999/12/31") << dates + "9999/12/31 23:59:59,1,-1\r\n" << 2;
        QByteArray quotes("1,x ");
        for (int i = 0; i < 65536; ++i)
            quotes += " \"";
        QTest::newRow("64K quoted blanks") << quotes << 1;
        QByteArray wide;
        // Makes a line of 2,000,000 bytes with a million fields, and with no line break at its
        // end.
        for (int i = 0; i < 1000000; ++i)
            wide += QByteArray::number(i % 10) + ",";
        QTest::newRow("one line of a million numbers") << wide << 1;
    }
    void craftedFilesOpenAtOnce()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, readings);
        AppSettings settings;
        LoggerImportDialog dlg(QStringLiteral("x.csv"), bytes, recordInCc(), settings);
        // Waits for the reader if one is at work, so that the count is that of the whole file.
        dlg.FinishReading();
        QCOMPARE(dlg.PreviewRecord().ReadingCount, qint16(readings));
        // A million columns must not become a million entries in the box.
        QVERIFY(dlg.CmbTimeCol->count() <= LoggerImportDialog::MaxColumnChoices);
        // The head text is bounded too: below 8,000 characters, even for the line of 2,000,000.
        QVERIFY(dlg.TxtHead->toPlainText().size() < 20 * 400);
    }

    void aLargeFileIsReadBesideTheWindow()
    {
        // 3 MB: the first lines at once, the rest from the reader.
        QByteArray bytes = "経過時間(秒),流量(cc/秒),水位(m)\r\n";
        for (int i = 0; i < 150000; ++i)
            bytes += QByteArray::number(i) + ",10.5,-1.5\r\n";
        // Without this size the dialog would have no reason to read in the background, and the
        // checks of IsReading() would lose their meaning.
        QVERIFY(bytes.size() > LoggerImportDialog::WholeFileBytes);
        AppSettings settings;
        LoggerImportDialog dlg(QStringLiteral("x.csv"), bytes, recordInCc(), settings);
        QVERIFY(dlg.IsReading());
        // The user cannot accept a result that is still incomplete.
        QVERIFY(!dlg.CmdOk->isEnabled());
        // The guesses and a first preview come from the opening lines and do not wait for the
        // reader.
        QCOMPARE(dlg.CmbQCol->currentIndex(), 2);
        QVERIFY(dlg.PreviewRecord().ReadingCount > 50);
        dlg.FinishReading();
        QVERIFY(!dlg.IsReading());
        QVERIFY(dlg.CmdOk->isEnabled());
        // DataRows counts the rows of the file without the head line and before thinning;
        // ReadingCount is what is left after it.
        QCOMPARE(dlg.Result().DataRows, 150000);
        // Readings start at 1, so ReadingCount is itself the index of the last one. Thinning has
        // to keep the row at 149999 s.
        QCOMPARE(dlg.PreviewRecord().Readings[size_t(dlg.PreviewRecord().ReadingCount)].ElapsedTime, 149999.0f);

        // Stopped: the lines read so far, and the window says so.
        LoggerImportDialog stopped(QStringLiteral("x.csv"), bytes, recordInCc(), settings);
        stopped.StopReading();
        QVERIFY(!stopped.IsReading());
        // How far the reader gets before the stop differs from run to run, so only the limits can
        // be checked.
        QVERIFY(stopped.Result().DataRows <= 150000);
        QVERIFY(stopped.Result().DataRows > 0);
    }

    void thePreviewShowsWhatIsStored()
    {
        // 0.35 L/min into a record in litres per second: "0.0" would hide it.
        TestRecord rec = recordInCc();
        // Entry 1 is litres. 0.35 L/min is then 0.35 / 60 = 0.00583 L/s, which one decimal would
        // round to "0.0".
        rec.QuantityUnit = 1;
        AppSettings settings;
        LoggerImportDialog dlg(QStringLiteral("x.csv"), QByteArray("t,q(L/min),h\r\n0,0.35,-1.5\r\n60,0.35,-1.6\r\n"), rec, settings);
        QCOMPARE(dlg.GrdPreview->item(1, 1)->text(), QStringLiteral("0.0058333334"));
        // The text has enough digits to give back the very float that is stored when it is read
        // again.
        QCOMPARE(float(dlg.GrdPreview->item(1, 1)->text().toDouble()), dlg.PreviewRecord().Readings[2].FlowRate);
        // The other columns keep a fixed number of decimals: one for the time, three for the
        // level.
        QCOMPARE(dlg.GrdPreview->item(1, 0)->text(), QStringLiteral("60.0"));
        QCOMPARE(dlg.GrdPreview->item(1, 3)->text(), QStringLiteral("-1.600"));
    }

    void aFileWithNoReadings()
    {
        AppSettings settings;
        // The escape \xBF ends here because "n" is not a hexadecimal digit. A first head starting
        // with a letter from a to f would be drawn into it, and the literal would have to be
        // split.
        LoggerImportDialog dlg(QStringLiteral("x.csv"), QByteArray("\xEF\xBB\xBFname,remark\r\nfoo,bar\r\n"), recordInCc(), settings);
        QCOMPARE(dlg.CmbEncoding->currentIndex(), int(TextEncoding::Utf8Bom));
        QCOMPARE(dlg.PreviewRecord().Readings[1].ElapsedTime, 0.0f);
        // With no readings there is nothing to take over, so the window cannot be accepted.
        QVERIFY(!dlg.CmdOk->isEnabled());
    }
};

QTEST_MAIN(TstLoggerImportDialog)
#include "tst_loggerimportdialog.moc"
