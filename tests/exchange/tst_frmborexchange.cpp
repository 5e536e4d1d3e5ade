// The exchange information window, driven as a user drives it.
#include <QtTest>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include "exchange/exchangeentry.h"
#include "exchange/frmborexchange.h"
#include "widgets/modal.h"
#include "widgets/prompt.h"
#include "record/exchangeinfo.h"
#include "record/mdlmelko.h"
#include "record/textfile.h"
#include "support_fixture.h"

namespace {
// init() puts both names into the shared state before each test, so they are what fields 0 and 15
// show by default.
const QString Organisation = QStringLiteral("メルコ地質株式会社");
const QString Point = QStringLiteral("No.7（GL+3.20m）");

// The event goes straight to the widget and is handled before the call returns, so the text can be
// checked at once.
void typeText(QWidget *w, const QString &text)
{
    // keyClicks cannot send Japanese text; a key event carrying it can.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, text);
    QApplication::sendEvent(w, &press);
}

// The key goes to whichever widget has the focus at that moment, so repeated calls follow the
// focus along. Something must have the focus, which is why the tests that call this first show the
// window and wait until it is active.
void press(int key)
{
    QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
}
}  // namespace

class TstFrmBorExchange : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void firstUseShowsTheDefaults();
    void endStoresWhatWasTypedForTheNextOpening();
    void clearThenCancelKeepsTheStoredValues();
    void enterWalksTheChainAndWrapsAround();
    void arrowKeysMoveInTextFieldsOnly();
    void enteringSelectsLeavingFormats_data();
    void enteringSelectsLeavingFormats();
    void passingThroughKeepsTheStoredNumbers();
    void editedSiteNameReachesTheFileButNotTheNextOpening();
    void cancelledSaveDialogWritesNothing();
    void failedWritesAreReported();
    void replacedCharactersAreNamed();
    void menuCommandOpensTheWindow();

private:
    // Made anew for each test, so that no test finds the CSTEXCH.INI of an earlier one.
    QTemporaryDir *m_dir = nullptr;
    // Worked out at each call from the current ProgramFolder. When a test moves that folder, this
    // path moves with it.
    QString ini() const { return ProgramFile(QStringLiteral("CSTEXCH.INI")); }
};

// QtTest calls this before each test and before each data row. MdlMelko() hands out state that
// outlives a test, so the folder, names, record and settings are set again here. The prompt
// scripts are emptied too, so that an answer left over from one test cannot serve the next.
void TstFrmBorExchange::init()
{
    m_dir = new QTemporaryDir;
    MelkoState &m = MdlMelko();
    m.ProgramFolder = m_dir->path() + QLatin1Char('/');
    m.OrganisationName = Organisation;
    m.Record = FixtureRecord();
    m.Record.PointName = Point;
    InitSettings(m.Settings);
    Prompt::clearResponders();
    Prompt::clearRecorded();
    Prompt::scriptMessages({});
    Prompt::scriptFiles({});
}

// Deleting the QTemporaryDir removes the folder and the files in it. This runs after a failed test
// as well.
void TstFrmBorExchange::cleanup()
{
    delete m_dir;
    m_dir = nullptr;
}

void TstFrmBorExchange::firstUseShowsTheDefaults()
{
    FrmBorExchange w;
    QCOMPARE(w.windowTitle(), QStringLiteral("データ交換用XMLファイル作成"));
    QVERIFY(w.isModal());
    QCOMPARE(w.TxbHyodai(0)->text(), Organisation);
    QCOMPARE(w.TxbHyodai(15)->text(), Point);
    for (int i = 1; i < 15; ++i)
        QVERIFY2(w.TxbHyodai(i)->text().isEmpty(), qPrintable(QString::number(i)));
    QCOMPARE(w.CmbCode(0)->currentText(), QStringLiteral("02 地形図読み取り"));
    QCOMPARE(w.CmbCode(1)->currentText(), QStringLiteral("1 1/10秒まで"));
    QCOMPARE(w.CmbCode(2)->currentText(), QStringLiteral("0 旧測地系"));
    QCOMPARE(w.CmbCode(0)->count(), 4);
    QCOMPARE(w.CmbCode(1)->count(), 5);
    QCOMPARE(w.CmbCode(2)->count(), 2);
    // Without free text, a code can only be one of the listed entries.
    for (int i = 0; i < 3; ++i)
        QVERIFY(!w.CmbCode(i)->isEditable());
    QCOMPARE(w.CmdClear()->text(), QStringLiteral("クリア(&C)"));
    QCOMPARE(w.CmdBEDfile()->text(), QStringLiteral("XMLファイル作成(&X)"));
    QCOMPARE(w.CmdOK()->text(), QStringLiteral("終了(&E)"));
    QCOMPARE(w.CmdCancel()->text(), QStringLiteral("キャンセル(&Q)"));

    // Labels lead to their fields; the optional items stand in their frame.
    QStringList captions;
    for (QLabel *l : w.findChildren<QLabel *>())
        captions << l->text();
    // The caption is compared as UTF-8 text, and the same bytes name the missing caption when the
    // check fails.
    for (const char *c : {"地　　点　　名　(&T)", "調 査 業 者 名(&G)", "発 注 機 関 名(&H)", "フ ォ ル ダ 名(&F)",
                          "緯　　　　度(&I)", "経　　　　度(&K)", "緯度経度の取得方法コード(&B)",
                          "緯度経度の取得方法の説明(&N)", "緯度経度の読み取り精度(&M)", "測　　地　　系(&S)",
                          "標　　　　 　高(&D)", "ローカル座標(&L)", "Ｘ", "Ｙ", "ＤＬ", "試験方法スケッチファイル(&P)",
                          "度", "分", "秒", "ｍ"})
        QVERIFY2(captions.contains(QString::fromUtf8(c)), c);
    auto *frame = w.findChild<QGroupBox *>();
    QVERIFY(frame);
    QCOMPARE(frame->title(), QStringLiteral("任意記述項目"));
    // Fields 11 to 14 belong to the optional frame; field 10, the elevation, is the last one
    // outside it.
    for (int i = 11; i <= 14; ++i)
        QVERIFY(frame->isAncestorOf(w.TxbHyodai(i)));
    QVERIFY(!frame->isAncestorOf(w.TxbHyodai(10)));
    // Opening the window must not create the file; storing is left to "終了(&E)".
    QVERIFY(!QFileInfo::exists(ini()));
}

void TstFrmBorExchange::endStoresWhatWasTypedForTheNextOpening()
{
    {
        // The inner scope destroys this window before the second one opens, so nothing shown later
        // can come from its widgets.
        FrmBorExchange w;
        w.CmbCode(1)->setCurrentIndex(w.CmbCode(1)->findText(QStringLiteral("3 1/1,000秒まで")));
        w.TxbHyodai(9)->setText(QStringLiteral("1,000分の1地形図を0.1mm単位で読み取り"));
        w.TxbHyodai(1)->setText(QStringLiteral("関東地方整備局"));
        w.TxbHyodai(12)->setText(QStringLiteral("123.456"));  // X left empty
        w.TxbHyodai(14)->setText(QStringLiteral("sketch.png"));
        w.CmdOK()->click();
        QCOMPARE(w.result(), int(QDialog::Accepted));
    }
    QStringList lines;
    QVERIFY(ReadTextLines(ini(), &lines));
    QCOMPARE(lines.size(), 18);
    QCOMPARE(lines.at(11), QString());

    FrmBorExchange again;
    QCOMPARE(again.CmbCode(1)->currentText(), QStringLiteral("3 1/1,000秒まで"));
    QCOMPARE(again.TxbHyodai(9)->text(), QStringLiteral("1,000分の1地形図を0.1mm単位で読み取り"));
    QCOMPARE(again.TxbHyodai(0)->text(), Organisation);
    QCOMPARE(again.TxbHyodai(1)->text(), QStringLiteral("関東地方整備局"));
    QCOMPARE(again.TxbHyodai(10)->text(), QString());
    QCOMPARE(again.TxbHyodai(11)->text(), QString());
    QCOMPARE(again.TxbHyodai(12)->text(), QStringLiteral("123.456"));
    QCOMPARE(again.TxbHyodai(14)->text(), QStringLiteral("sketch.png"));
    QCOMPARE(again.CmbCode(0)->currentText(), QStringLiteral("02 地形図読み取り"));
    QCOMPARE(again.CmbCode(2)->currentText(), QStringLiteral("0 旧測地系"));
}

// Numbers kept with more digits than their pattern (another program's file,
// a hand edit) stay as they are when the user only walks through them.
void TstFrmBorExchange::passingThroughKeepsTheStoredNumbers()
{
    QStringList lines;
    for (int i = 0; i < 15; ++i)
        lines << QString();
    // Formatting on leaving, as done for typed values, would turn 12.34567 into 12.3457, 3.456
    // into 3.46 and 1.23456 into 1.235, and "終了(&E)" would then store the shortened numbers. Only
    // a value the user has changed may be formatted.
    lines[5] = QStringLiteral("12.34567");  // latitude seconds, "0.0000"
    lines[9] = QStringLiteral("35.5");      // longitude degrees, "0"
    lines[10] = QStringLiteral("3.456");    // elevation, "0.00"
    lines[11] = QStringLiteral("1.23456");  // X, "0.000"
    lines << QStringLiteral("02 地形図読み取り") << QStringLiteral("1 1/10秒まで") << QStringLiteral("0 旧測地系");
    QVERIFY(WriteFileAtomic(ini(), EncodeLines(lines)));
    QByteArray before;
    QVERIFY(ReadFileBytes(ini(), &before));
    {
        FrmBorExchange w;
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        w.TxbHyodai(15)->setFocus(Qt::MouseFocusReason);
        // The chain has 19 stops, 16 text fields and 3 lists. Forty presses go round it twice and
        // two steps further, so each field is entered and left at least twice.
        for (int i = 0; i < 40; ++i)
            press(Qt::Key_Return);
        // Clicking away leaves a field by another route than Enter, and must not format an
        // untouched value either.
        QTest::mouseClick(w.TxbHyodai(10), Qt::LeftButton);
        QTest::mouseClick(w.TxbHyodai(0), Qt::LeftButton);
        QCOMPARE(w.TxbHyodai(5)->text(), QStringLiteral("12.34567"));
        w.CmdOK()->click();
    }
    QByteArray after;
    QVERIFY(ReadFileBytes(ini(), &after));
    // Comparing bytes also covers line ends and the order of the lines, which a comparison of the
    // shown values would miss.
    QCOMPARE(after, before);
}

void TstFrmBorExchange::clearThenCancelKeepsTheStoredValues()
{
    {
        // The first window stores values that differ from the defaults, so that the stored state
        // and the cleared state can be told apart below.
        FrmBorExchange w;
        w.TxbHyodai(0)->setText(QStringLiteral("別の会社"));
        w.TxbHyodai(2)->setText(QStringLiteral("BORING"));
        w.CmbCode(2)->setCurrentIndex(1);
        w.CmdOK()->click();
    }
    QByteArray stored;
    QVERIFY(ReadFileBytes(ini(), &stored));
    {
        FrmBorExchange w;
        QCOMPARE(w.TxbHyodai(2)->text(), QStringLiteral("BORING"));
        w.TxbHyodai(15)->setText(QStringLiteral("変更"));
        w.CmdClear()->click();
        // Clearing goes back to the defaults and not to the file: field 0 shows the organisation
        // from the shared state instead of the stored "別の会社".
        QCOMPARE(w.TxbHyodai(0)->text(), Organisation);
        QCOMPARE(w.TxbHyodai(2)->text(), QString());
        QCOMPARE(w.TxbHyodai(15)->text(), Point);
        QCOMPARE(w.CmbCode(2)->currentText(), QStringLiteral("0 旧測地系"));
        w.CmdCancel()->click();
        QCOMPARE(w.result(), int(QDialog::Rejected));
    }
    QByteArray after;
    QVERIFY(ReadFileBytes(ini(), &after));
    // Clearing changes the window only. As Cancel does not write, the next window shows the stored
    // values again.
    QCOMPARE(after, stored);
    FrmBorExchange w;
    QCOMPARE(w.TxbHyodai(0)->text(), QStringLiteral("別の会社"));
    QCOMPARE(w.TxbHyodai(2)->text(), QStringLiteral("BORING"));
    QCOMPARE(w.CmbCode(2)->currentText(), QStringLiteral("1 新測地系"));
}

void TstFrmBorExchange::enterWalksTheChainAndWrapsAround()
{
    FrmBorExchange w;
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QCOMPARE(QApplication::focusWidget(), w.TxbHyodai(15));

    // The numbers do not give the order: the site name, field 15, comes first, one list stands
    // between fields 8 and 9, and two stand between 9 and 10. The first stop is repeated at the
    // end to check the wrap.
    const QList<QWidget *> expected = {w.TxbHyodai(15), w.TxbHyodai(0), w.TxbHyodai(1), w.TxbHyodai(2),
                                       w.TxbHyodai(3), w.TxbHyodai(4), w.TxbHyodai(5), w.TxbHyodai(6),
                                       w.TxbHyodai(7), w.TxbHyodai(8), w.CmbCode(0), w.TxbHyodai(9),
                                       w.CmbCode(1), w.CmbCode(2), w.TxbHyodai(10), w.TxbHyodai(11),
                                       w.TxbHyodai(12), w.TxbHyodai(13), w.TxbHyodai(14), w.TxbHyodai(15)};
    QList<QWidget *> visited = {QApplication::focusWidget()};
    for (int i = 1; i < expected.size(); ++i) {
        press(Qt::Key_Return);
        visited << QApplication::focusWidget();
    }
    QCOMPARE(visited, expected);
    // The keypad's Enter does the same, and neither presses a button.
    press(Qt::Key_Enter);
    QCOMPARE(QApplication::focusWidget(), w.TxbHyodai(0));
    // If Enter reached a default button, "終了(&E)" could close the window and write the file, so
    // both are ruled out.
    QVERIFY(w.isVisible());
    QVERIFY(!QFileInfo::exists(ini()));
    // Tab leaves the last field for the buttons; Enter on a button presses it.
    w.TxbHyodai(2)->setText(QStringLiteral("BORING"));
    // Enter would go from field 14 back to field 15; Tab is the key that leads on to the buttons.
    w.TxbHyodai(14)->setFocus();
    press(Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), w.CmdClear());
    press(Qt::Key_Return);
    // The emptied field proves that Enter really pressed "クリア(&C)" and did not merely move the
    // focus.
    QCOMPARE(w.TxbHyodai(2)->text(), QString());
}

void TstFrmBorExchange::arrowKeysMoveInTextFieldsOnly()
{
    FrmBorExchange w;
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    press(Qt::Key_Up);
    QCOMPARE(QApplication::focusWidget(), w.TxbHyodai(14));  // backwards round the end
    press(Qt::Key_Down);
    QCOMPARE(QApplication::focusWidget(), w.TxbHyodai(15));
    // Field 8 is followed by a list, so this step goes from a text field, where arrows move the
    // focus, into a widget where they do not.
    w.TxbHyodai(8)->setFocus();
    press(Qt::Key_Down);
    QCOMPARE(QApplication::focusWidget(), w.CmbCode(0));
    // In a list the arrows choose an entry and the focus stays.
    press(Qt::Key_Down);
    QCOMPARE(QApplication::focusWidget(), w.CmbCode(0));
    QCOMPARE(w.CmbCode(0)->currentText(), QStringLiteral("03 単独測位GPS"));
    press(Qt::Key_Up);
    QCOMPARE(QApplication::focusWidget(), w.CmbCode(0));
    QCOMPARE(w.CmbCode(0)->currentText(), QStringLiteral("02 地形図読み取り"));
    // Enter is the key that leaves a list forwards. From the text field after it, Up leads back
    // into the list.
    press(Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), w.TxbHyodai(9));
    press(Qt::Key_Up);
    QCOMPARE(QApplication::focusWidget(), w.CmbCode(0));
    w.TxbHyodai(10)->setFocus();
    press(Qt::Key_Up);
    QCOMPARE(QApplication::focusWidget(), w.CmbCode(2));
    QCOMPARE(w.CmbCode(2)->currentText(), QStringLiteral("0 旧測地系"));
}

void TstFrmBorExchange::enteringSelectsLeavingFormats_data()
{
    // The rows show the patterns: fields 3, 4 and 6 become whole numbers, 5 and 8 get four
    // decimals, 11 and 12 three, 10 and 13 two. For example, "12.3456" in field 11 becomes
    // "12.346".
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("left");

    QTest::newRow("degrees stay whole") << 3 << "35" << "35";
    QTest::newRow("degrees round") << 6 << "12.4" << "12";
    QTest::newRow("minutes round half up") << 4 << "41.5" << "42";
    QTest::newRow("seconds get four decimals") << 5 << "5" << "5.0000";
    QTest::newRow("longitude seconds") << 8 << "30.12345" << "30.1235";
    QTest::newRow("elevation") << 10 << "12.5" << "12.50";
    QTest::newRow("X") << 11 << "12.3456" << "12.346";
    QTest::newRow("Y negative") << 12 << "-7.1" << "-7.100";
    QTest::newRow("DL") << 13 << "3" << "3.00";
    // Full-width digits, point and minus sign are turned into their plain forms before the pattern
    // is applied, so "－７．１" ends as "-7.100".
    QTest::newRow("full-width degrees") << 3 << "３５" << "35";
    QTest::newRow("full-width seconds") << 5 << "５．１" << "5.1000";
    QTest::newRow("full-width negative Y") << 12 << "－７．１" << "-7.100";
    // What cannot be read as a number is left alone, and an empty field must not turn into a zero.
    QTest::newRow("not a number stays") << 10 << "不明" << "不明";
    QTest::newRow("empty stays empty") << 11 << "" << "";
    // Fields 2 and 14 hold text. A folder or file name that looks like a number must not be
    // rounded or padded.
    QTest::newRow("text fields keep numbers as typed") << 2 << "12.4" << "12.4";
    QTest::newRow("sketch name") << 14 << "1.5" << "1.5";
}

void TstFrmBorExchange::enteringSelectsLeavingFormats()
{
    QFETCH(int, field);
    QFETCH(QString, typed);
    QFETCH(QString, left);

    FrmBorExchange w;
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QLineEdit *edit = w.TxbHyodai(field);
    edit->setText(QStringLiteral("前の値"));
    // QLineEdit selects its text by itself when Tab brings the focus, but not for the mouse. With
    // this reason, the selection has to come from the window's own handling.
    edit->setFocus(Qt::MouseFocusReason);
    QCOMPARE(edit->selectedText(), QStringLiteral("前の値"));
    typeText(edit, typed.isEmpty() ? QString() : typed);  // replaces the selection
    // An event without text leaves the selection in place, so for the empty row Delete has to
    // remove the old value.
    if (typed.isEmpty())
        QTest::keyClick(edit, Qt::Key_Delete);
    // The text is still as typed here; formatting waits until the field is left.
    QCOMPARE(edit->text(), typed);
    press(Qt::Key_Return);
    QVERIFY(!edit->hasFocus());
    QCOMPARE(edit->text(), left);
    // Copies the fields into the shared state, which must receive the formatted text and not the
    // typed one.
    w.TakeExchangeFields();
    QCOMPARE(MdlMelko().Exchange.Hyodai[field], left);
}

void TstFrmBorExchange::editedSiteNameReachesTheFileButNotTheNextOpening()
{
    const QString path = m_dir->filePath(QStringLiteral("TS001001.XML"));
    {
        FrmBorExchange w;
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        // The ampersand has to be escaped in XML. Parsing the file below must give the plain name
        // back.
        w.TxbHyodai(15)->setText(QStringLiteral("B-2 & B-3"));
        w.TxbHyodai(3)->setFocus();
        typeText(w.TxbHyodai(3), QStringLiteral("35"));
        Prompt::scriptFiles({Prompt::FileAnswer{false, path, 0}});
        // click() does not move the focus by itself. Setting it first makes field 3 lose the
        // focus, as it would under a real mouse click.
        w.CmdBEDfile()->setFocus();
        w.CmdBEDfile()->click();
        QVERIFY(w.isVisible());  // the window stays open
        QCOMPARE(Prompt::recordedFileRequests().size(), 1);
        const Prompt::FileRequest &r = Prompt::recordedFileRequests().first();
        QVERIFY(r.Save);
        // The proposed name is a pattern for the user to fill in, not a finished file name.
        QCOMPARE(r.ProposedName, QStringLiteral("TSnnnmmm.XML"));
        QCOMPARE(r.Filter, QStringLiteral("交換ファイル (*.XML)|*.XML|すべてのファイル (*.*)|*.*|"));
        QCOMPARE(r.SelectedFilter, 0);
        QVERIFY(r.Folder.isEmpty());
        QVERIFY(Prompt::recordedMessages().isEmpty());
        w.CmdCancel()->click();
    }
    QVERIFY(!QFileInfo::exists(ini()));  // the XML button does not store the items
    QByteArray bytes;
    QVERIFY(ReadFileBytes(path, &bytes));
    QList<ParsedLeaf> leaves;
    // An empty string means that the document was accepted; otherwise the returned text shows up
    // in the failure message.
    QCOMPARE(ParseExchangeDocument(bytes, &leaves), QString());
    // Each comparison is with a list of one, so an item written twice fails just like a missing
    // one.
    QCOMPARE(LeafTexts(leaves, QStringLiteral("地点名")), QStringList{"B-2 & B-3"});
    QCOMPARE(LeafTexts(leaves, QStringLiteral("緯度_度")), QStringList{"35"});
    QCOMPARE(LeafTexts(leaves, QStringLiteral("調査業者名")), QStringList{Organisation});
    // The survey name has no field in the window and is taken from the record.
    QCOMPARE(LeafTexts(leaves, QStringLiteral("調査件名")), QStringList{MdlMelko().Record.SurveyName});

    FrmBorExchange again;
    QCOMPARE(again.TxbHyodai(15)->text(), Point);
}

void TstFrmBorExchange::cancelledSaveDialogWritesNothing()
{
    FrmBorExchange w;
    w.TxbHyodai(1)->setText(QStringLiteral("発注者"));
    Prompt::scriptFiles({});  // the dialog answers Cancel
    w.CmdBEDfile()->click();
    QCOMPARE(Prompt::recordedFileRequests().size(), 1);
    QVERIFY(Prompt::recordedMessages().isEmpty());
    // The folder must hold no file at all, neither an XML file nor CSTEXCH.INI.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files), QStringList());
    QCOMPARE(w.TxbHyodai(1)->text(), QStringLiteral("発注者"));
}

void TstFrmBorExchange::failedWritesAreReported()
{
    FrmBorExchange w;
    w.show();
    // The parent folder does not exist, so the file cannot be created there.
    const QString badPath = m_dir->filePath(QStringLiteral("no such folder/TS001001.XML"));
    Prompt::scriptFiles({Prompt::FileAnswer{false, badPath, 0}});
    Prompt::scriptMessages({Prompt::Answer::Ok});
    w.CmdBEDfile()->click();
    QCOMPARE(Prompt::recordedMessages().size(), 1);
    // The message ends with the path on a line of its own, in the platform's separators; the
    // reason in front of it is left open.
    QVERIFY(Prompt::recordedMessages().first().Text.endsWith(QStringLiteral("\r\n") + QDir::toNativeSeparators(badPath)));
    QCOMPARE(Prompt::recordedMessages().first().Title, QStringLiteral("保存できませんでした"));
    QVERIFY(w.isVisible());

    // "終了(&E)" that cannot store the items says so and keeps the window.
    MdlMelko().ProgramFolder = m_dir->filePath(QStringLiteral("gone")) + QLatin1Char('/');
    // Forgets the message about the XML file, so that the count of one below stands for the second
    // failure alone.
    Prompt::clearRecorded();
    Prompt::scriptMessages({Prompt::Answer::Ok});
    w.TxbHyodai(2)->setText(QStringLiteral("大事な値"));
    w.CmdOK()->click();
    QCOMPARE(Prompt::recordedMessages().size(), 1);
    QVERIFY(Prompt::recordedMessages().first().Text.endsWith(QStringLiteral("\r\n") + QDir::toNativeSeparators(ini())));
    QVERIFY(w.isVisible());
    QCOMPARE(w.TxbHyodai(2)->text(), QStringLiteral("大事な値"));
}

void TstFrmBorExchange::replacedCharactersAreNamed()
{
    // "CSTEXCH.INI" is code page 932: what it cannot hold is replaced, and
    // the user hears which characters, once each.
    FrmBorExchange w;
    w.show();
    Prompt::scriptMessages({Prompt::Answer::Ok});
    // "é" is in both fields but may be named only once. "𠮷" takes two UTF-16 units and must be
    // reported as one character, not as two halves. The expected text lists them in the order they
    // first appear.
    w.TxbHyodai(1)->setText(QStringLiteral("Café 𠮷野家"));
    w.TxbHyodai(2)->setText(QStringLiteral("é"));
    w.CmdOK()->click();
    QCOMPARE(Prompt::recordedMessages().size(), 1);
    QCOMPARE(Prompt::recordedMessages().first().Text,
             QStringLiteral("次の文字はファイルに保存できないため、置き換えて保存しました。\r\né𠮷"));
    QCOMPARE(Prompt::recordedMessages().first().Title, QStringLiteral("データ交換用XMLファイル作成"));
    // Unlike a failed write, a replacement does not hold the window open: the file is written and
    // the user is only told.
    QVERIFY(!w.isVisible());
    QVERIFY(QFile::exists(ini()));

    // Text it can hold is stored without a word.
    FrmBorExchange again;
    again.show();
    Prompt::clearRecorded();
    // "①" is not in plain JIS X 0208, but code page 932 has it, so it must not be reported.
    again.TxbHyodai(1)->setText(QStringLiteral("国土交通省 ①"));
    again.TxbHyodai(2)->clear();
    again.CmdOK()->click();
    QVERIFY(Prompt::recordedMessages().isEmpty());
}

void TstFrmBorExchange::menuCommandOpensTheWindow()
{
    // "データ交換(XML)ファイル(&X)": a modal window built afresh, closed by "終了(&E)".
    int opened = 0;
    // The driver is handed the dialog and plays the user. A failing QVERIFY in it returns from the
    // lambda only, not from the test, so the counter is checked afterwards to show that it ran
    // once with the right window.
    SetModalDriverForTests([&](QDialog &d) {
        auto *w = qobject_cast<FrmBorExchange *>(&d);
        QVERIFY(w);
        ++opened;
        QVERIFY(w->isModal());
        QCOMPARE(w->TxbHyodai(15)->text(), Point);
        w->TxbHyodai(1)->setText(QStringLiteral("発注機関"));
        w->CmdOK()->click();
    });
    OpenExchangeWindow(nullptr);
    // The lambda refers to the local counter, so it has to be taken out before this function
    // returns.
    SetModalDriverForTests(nullptr);
    QCOMPARE(opened, 1);
    QStringList lines;
    QVERIFY(ReadTextLines(ini(), &lines));
    QCOMPARE(lines.size(), ExchangeIniLineCount);
    QCOMPARE(lines.at(1), QStringLiteral("発注機関"));
}

// Widgets need a QApplication, which this macro creates. The moc file is included below because
// the Q_OBJECT class is declared in a source file.
QTEST_MAIN(TstFrmBorExchange)
#include "tst_frmborexchange.moc"
