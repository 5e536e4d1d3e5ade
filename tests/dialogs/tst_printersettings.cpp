// The printer settings window and the printer choice against a real print
// server: a private CUPS scheduler with virtual PDF printers.
#include "support/support_cups.h"

#include "dialogs/dialogsentry.h"
#include "dialogs/frmpdialog.h"
#include "widgets/modal.h"
#include "printing/papercodes.h"
#include "printing/printerchoice.h"

#include "printing/printer.h"
#include "record/mdlmelko.h"
#include "record/settings.h"

#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QtTest>

namespace {
// Handed to RunPrintingTests() by main() and used there and in the tests as the one print server.
// It must point to an object before the first test runs, since the macro below reads it unchecked.
CupsTestServer *g_cups = nullptr;

// QSKIP returns from the function it is written in, so this has to stand in the test itself; in a
// helper it would end the helper alone and the test would go on. It comes first, before anything
// asks for a printer.
#define NEED_PRINT_SERVER()                                                                  \
    do {                                                                                     \
        if (!g_cups->running())                                                              \
            QSKIP(qPrintable(QStringLiteral("no print server for this test: ") + g_cups->reason())); \
    } while (0)

// Never returns null: a control missing under that object name stops the whole program through
// qFatal.
template <typename T> T *child(QWidget &w, const char *name)
{
    T *c = w.findChild<T *>(QString::fromLatin1(name));
    if (!c)
        qFatal("no control %s", name);
    return c;
}

// Builds settings as if read from a file. The codes are narrowed to 16 bits, which leaves even the
// odd ones used here, 256 and -1, as they are.
AppSettings storedChoice(const QString &printer, int size, int bin, int orient, int copies)
{
    AppSettings s;
    s.ApliPrinter = printer;
    s.ApliPSize = qint16(size);
    s.ApliPBin = qint16(bin);
    s.ApliPOrient = qint16(orient);
    s.Copies = copies;
    return s;
}

// Puts the shared program printer into a known state: the named printer, A4 (9), automatic feed
// (7), upright (1), one copy. Tests that follow one another share that printer, so one that
// depends on its state begins here. A failed comparison marks the test as failed but returns from
// this helper only.
void startOn(const QString &printer)
{
    AppSettings s = storedChoice(printer, 9, 7, 1, 1);
    ApplyPrinterChoice(s);
    QCOMPARE(ProgramPrinter().printerName(), printer);
}

// Tells the two symbols apart by shape: 37 x 28 is lying, 28 x 37 upright.
bool isLying(const QLabel *symbol)
{
    return symbol->width() > symbol->height();
}
}  // namespace

// Follows a printer choice from the stored settings through the window to the printed sheet. The
// program's printer is one object shared by all tests and switched by the window while it is open,
// so the tests look at both the settings and the printer. Some build FrmPDialog on local settings;
// those that need the whole modal run use ShowPrinterSettings() with the settings of MdlMelko().
class TstPrinterSettings : public QObject {
    Q_OBJECT
private slots:
    // QPrinter refuses most changes while a job is open, so a page left unfinished by one test
    // would spoil the printer choice of the next.
    void init() { EndOpenPrintJob(); }

    void systemDefaultsAreTheDefaultPrinters()
    {
        NEED_PRINT_SERVER();
        QCOMPARE(SystemPrinterNames(), (QStringList{"PDF", "PDF2", "SLOTS"}));
        AppSettings s;
        // Any number but 1, to show that taking the defaults also sets the copies back.
        s.Copies = 5;
        TakeSystemPrinterDefaults(s);
        QCOMPARE(s.ApliPrinter, QStringLiteral("PDF"));
        QCOMPARE(int(s.ApliPSize), 9);
        QCOMPARE(int(s.ApliPBin), PaperSourceAuto);
        QCOMPARE(int(s.ApliPOrient), 1);
        QCOMPARE(s.Copies, 1);
    }

    // The start leaves the print system alone; the choice is taken at the
    // printer's first use (on a worker begun after the first paint, or on the
    // spot), with what the settings file gave kept and the system printer's
    // values for the keys it lacks.
    void startUpChoiceIsTakenLater_data()
    {
        // A row gives the lines of the settings file, whether a worker takes the choice, and the
        // settings expected once it is taken.
        QTest::addColumn<QStringList>("fileLines");
        QTest::addColumn<bool>("worker");
        QTest::addColumn<QString>("printer");
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("bin");
        QTest::addColumn<int>("orient");
        QTest::newRow("no printer keys, on the spot") << QStringList() << false << "PDF" << 9 << PaperSourceAuto << 1;
        QTest::newRow("no printer keys, worker") << QStringList() << true << "PDF" << 9 << PaperSourceAuto << 1;
        QTest::newRow("stored printer") << QStringList{"ApliPrinter=PDF2", "ApliPSize=11", "ApliPBin=7", "ApliPOrient=2"}
                                        << true << "PDF2" << 11 << 7 << 2;
        // The keys are judged one by one: the size 11 from the file stays, while printer, source
        // and orientation come from the system's default printer.
        QTest::newRow("only a paper size") << QStringList{"ApliPSize=11"} << true << "PDF" << 11 << PaperSourceAuto << 1;
        // A key present without a value is not a missing key. The empty name is kept, where a file
        // without the key would get "PDF".
        QTest::newRow("an empty printer name") << QStringList{"ApliPrinter="} << false << "" << 9 << PaperSourceAuto << 1;
    }

    void startUpChoiceIsTakenLater()
    {
        NEED_PRINT_SERVER();
        QFETCH(QStringList, fileLines);
        QFETCH(bool, worker);
        QFETCH(QString, printer);
        // No row expects this printer by name, so a choice that was never applied shows up, and
        // the row with the empty name has a printer to keep.
        startOn(QStringLiteral("SLOTS"));
        QTemporaryDir dir;
        const QString ini = dir.filePath(QStringLiteral("CSTSET.INI"));
        QFile f(ini);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(fileLines.join(QStringLiteral("\r\n")).toLatin1() + "\r\n");
        f.close();
        AppSettings s;
        s.Copies = 3;
        QStringList keys;
        // Reports which keys the file held. The values in s alone cannot tell a default from a
        // value that was read.
        QVERIFY(ReadSettingsFile(s, ini, nullptr, &keys));
        // The choice is written into s later, so s has to live until the printer has been used for
        // the first time.
        DeferStartupPrinterChoice(s, keys);
        QCOMPARE(s.Copies, 3);  // nothing taken yet
        // In the worker rows the choice may still be under way when the printer is asked for
        // below, and that request must give the same result as taking it on the spot.
        if (worker)
            StartDeferredPrinterChoice();
        // The first use of the printer makes the choice effective.
        const QString used = ProgramPrinter().printerName();
        // The settings are read only after ProgramPrinter() has returned; before that the choice
        // may not be in them yet.
        QCOMPARE(s.ApliPrinter, printer);
        QTEST(int(s.ApliPSize), "size");
        QTEST(int(s.ApliPBin), "bin");
        QTEST(int(s.ApliPOrient), "orient");
        QCOMPARE(s.Copies, 1);
        // An empty name leaves the program's printer as it was.
        QCOMPARE(used, printer.isEmpty() ? QStringLiteral("SLOTS") : printer);
        QTEST(PrinterPaperSizeCode(ProgramPrinter()), "size");
        QTEST(PrinterOrientationCode(ProgramPrinter()), "orient");
    }

    // With no stored name the window falls back on the printer the program is using, here PDF2,
    // and not on the system's default, PDF.
    void openingWithAnEmptyChoiceShowsTheProgramsPrinter()
    {
        NEED_PRINT_SERVER();
        startOn(QStringLiteral("PDF2"));
        AppSettings s = storedChoice(QString(), 9, 7, 1, 1);
        FrmPDialog w(s);
        auto *names = child<QComboBox>(w, "CmbPrName");
        QCOMPARE(names->count(), 3);
        QCOMPARE(names->currentText(), QStringLiteral("PDF2"));
        QCOMPARE(child<QLabel>(w, "LblSyurui")->text(),
                 QStringLiteral("種類:    Generic CUPS-PDF Printer (w/ options)"));
        QCOMPARE(child<QLabel>(w, "LblBasyo")->text(), QStringLiteral("場所:    試験室 2階"));
        QCOMPARE(child<QComboBox>(w, "CmbPSize")->currentText(), QStringLiteral("A4、210 x 297 mm"));
        QCOMPARE(child<QComboBox>(w, "CmbKyushi")->currentText(), QStringLiteral("自動(既定値)"));
        QCOMPARE(child<QLineEdit>(w, "TxbBusu")->text(), QStringLiteral("1"));
        QVERIFY(child<QRadioButton>(w, "OptPOri0")->isChecked());
        QVERIFY(!isLying(child<QLabel>(w, "LblPOri")));
        // Opening the window is not yet a choice; OK is what marks it.
        QVERIFY(!w.ChoiceMarked());
    }

    // The stored codes come back as entries: size 11 as A5, source 1 as the upper tray,
    // orientation 2 as lying. Building the window is enough to switch the program's printer.
    void openingWithAStoredChoiceShowsTheChoice()
    {
        NEED_PRINT_SERVER();
        startOn(QStringLiteral("PDF"));
        AppSettings s = storedChoice(QStringLiteral("SLOTS"), 11, 1, 2, 3);
        FrmPDialog w(s);
        QCOMPARE(child<QComboBox>(w, "CmbPrName")->currentText(), QStringLiteral("SLOTS"));
        QCOMPARE(ProgramPrinter().printerName(), QStringLiteral("SLOTS"));  // at once
        QCOMPARE(child<QLabel>(w, "LblSyurui")->text(), QStringLiteral("種類:    Melko Slots PDF Printer"));
        QCOMPARE(child<QLabel>(w, "LblBasyo")->text(), QStringLiteral("場所:    資料室"));
        QCOMPARE(child<QComboBox>(w, "CmbPSize")->currentText(), QStringLiteral("A5、148 x 210 mm"));
        QCOMPARE(child<QComboBox>(w, "CmbKyushi")->currentText(), QStringLiteral("上部トレイ"));
        QCOMPARE(child<QLineEdit>(w, "TxbBusu")->text(), QStringLiteral("3"));
        QCOMPARE(child<QScrollBar>(w, "VScroll1")->value(), 3);
        QVERIFY(child<QRadioButton>(w, "OptPOri1")->isChecked());
        QVERIFY(isLying(child<QLabel>(w, "LblPOri")));
        // The list shows every name in its fixed order.
        auto *sizes = child<QComboBox>(w, "CmbPSize");
        // The size and source lists are the same for every printer and are not cut down to what it
        // offers. A position is not a code either: the cassette stands at 11, while its code is
        // 14.
        QCOMPARE(sizes->count(), 16);
        QCOMPARE(sizes->itemText(0), QStringLiteral("レター、8 1/2 x 11 inch"));
        QCOMPARE(sizes->itemText(15), QStringLiteral("その他(不明)"));
        auto *sources = child<QComboBox>(w, "CmbKyushi");
        QCOMPARE(sources->count(), 13);
        QCOMPARE(sources->itemText(11), QStringLiteral("カセットカートリッジ"));
    }

    void aStoredPrinterThatIsGone()
    {
        NEED_PRINT_SERVER();
        startOn(QStringLiteral("PDF2"));
        // Start-up keeps the program's printer and still applies the codes.
        AppSettings s = storedChoice(QStringLiteral("GONE"), 11, 7, 2, 1);
        ApplyPrinterChoice(s);
        QCOMPARE(ProgramPrinter().printerName(), QStringLiteral("PDF2"));
        QCOMPARE(PrinterPaperSizeCode(ProgramPrinter()), 11);
        QCOMPARE(PrinterOrientationCode(ProgramPrinter()), 2);
        // The window selects the program's printer and shows the stored codes.
        FrmPDialog w(s);
        QCOMPARE(child<QComboBox>(w, "CmbPrName")->currentText(), QStringLiteral("PDF2"));
        QCOMPARE(child<QComboBox>(w, "CmbPSize")->currentText(), QStringLiteral("A5、148 x 210 mm"));
    }

    // Both ways out without OK must undo the same things, so they share one test body.
    void cancelPutsThePreviousPrinterBack_data()
    {
        QTest::addColumn<bool>("closeBox");
        QTest::newRow("キャンセル(&Q)") << false;
        QTest::newRow("close box") << true;
    }
    void cancelPutsThePreviousPrinterBack()
    {
        NEED_PRINT_SERVER();
        QFETCH(bool, closeBox);
        AppSettings &s = MdlMelko().Settings;
        s = storedChoice(QStringLiteral("PDF"), 9, 7, 1, 2);
        ApplyPrinterChoice(s);
        SetModalDriverForTests([&](QDialog &d) {
            auto *names = child<QComboBox>(d, "CmbPrName");
            // Selecting a name switches the program's printer at once, before any button is
            // pressed. That is why leaving without OK has to put back the printer itself as well
            // as its paper and copies.
            names->setCurrentIndex(names->findText(QStringLiteral("PDF2")));
            QCOMPARE(ProgramPrinter().printerName(), QStringLiteral("PDF2"));
            child<QComboBox>(d, "CmbPSize")->setCurrentIndex(10);  // A5
            if (closeBox)
                d.close();
            else
                child<QPushButton>(d, "CmdCancel")->click();
        });
        ShowPrinterSettings(nullptr);
        SetModalDriverForTests(nullptr);
        QCOMPARE(s.ApliPrinter, QStringLiteral("PDF"));
        QCOMPARE(int(s.ApliPSize), 9);
        QCOMPARE(s.Copies, 2);
        QCOMPARE(ProgramPrinter().printerName(), QStringLiteral("PDF"));
        QCOMPARE(PrinterPaperSizeCode(ProgramPrinter()), 9);
        QCOMPARE(ProgramPrinter().copyCount(), 2);
    }

    // A code without a list entry is shown as the last entry and stored as 0 by OK. Source 14 has
    // an entry, so it is shown by name and stored as 14 although this printer has no cassette.
    void codesWithoutAnEntryShowAsOther_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("bin");
        QTest::addColumn<QString>("sizeShown");
        QTest::addColumn<QString>("binShown");
        QTest::addColumn<int>("sizeStored");
        QTest::addColumn<int>("binStored");
        const QString other = QStringLiteral("その他(不明)");
        QTest::newRow("custom size 256") << 256 << 7 << other << "自動(既定値)" << 0 << 7;
        QTest::newRow("size -1") << -1 << 7 << other << "自動(既定値)" << 0 << 7;
        QTest::newRow("size 0") << 0 << 7 << other << "自動(既定値)" << 0 << 7;
        QTest::newRow("bin 12") << 9 << 12 << "A4、210 x 297 mm" << other << 9 << 0;
        QTest::newRow("bin 15") << 9 << 15 << "A4、210 x 297 mm" << other << 9 << 0;
        QTest::newRow("bin 14") << 13 << 14 << "B5、182 x 257 mm" << "カセットカートリッジ" << 13 << 14;
    }
    void codesWithoutAnEntryShowAsOther()
    {
        NEED_PRINT_SERVER();
        QFETCH(int, size);
        QFETCH(int, bin);
        startOn(QStringLiteral("PDF"));
        AppSettings s = storedChoice(QStringLiteral("PDF"), size, bin, 1, 1);
        FrmPDialog w(s);
        QTEST(child<QComboBox>(w, "CmbPSize")->currentText(), "sizeShown");
        QTEST(child<QComboBox>(w, "CmbKyushi")->currentText(), "binShown");
        // Choosing "その他(不明)" keeps the working code.
        auto *sizes = child<QComboBox>(w, "CmbPSize");
        // That entry stands for no particular paper, so picking it must not overwrite the code in
        // use. In the row with size 13, OK therefore still stores 13.
        const int before = w.WorkingPaperSize();
        sizes->setCurrentIndex(sizes->findText(QStringLiteral("その他(不明)")));
        QCOMPARE(w.WorkingPaperSize(), before);
        child<QPushButton>(w, "CmdOK")->click();
        QVERIFY(w.ChoiceMarked());
        QTEST(int(s.ApliPSize), "sizeStored");
        QTEST(int(s.ApliPBin), "binStored");
        // The printer refused what it has no use for and kept its paper.
        ApplyPrinterChoice(s);
        // The 9 is the A4 set by startOn(). The 0 stored for an unknown size does not replace it,
        // while 13 is a paper this printer takes.
        QCOMPARE(PrinterPaperSizeCode(ProgramPrinter()), size == 13 ? 13 : 9);
    }

    // The box and the bar follow each other. The bar moves at every key as long as the number is
    // in range; the box is put right only when it is left.
    void copiesBoxAndScrollBar()
    {
        NEED_PRINT_SERVER();
        AppSettings s = storedChoice(QStringLiteral("PDF"), 9, 7, 1, 1);
        FrmPDialog w(s);
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        auto *box = child<QLineEdit>(w, "TxbBusu");
        auto *bar = child<QScrollBar>(w, "VScroll1");
        box->setFocus();
        // Typing has to replace the "1" in the box; otherwise the digits would be added to it.
        box->selectAll();
        QTest::keyClicks(box, "25");
        QCOMPARE(bar->value(), 25);
        box->selectAll();
        QTest::keyClicks(box, "1000");
        QCOMPARE(bar->value(), 100);  // "1000" is out of range: the bar stays at "100"
        child<QComboBox>(w, "CmbPSize")->setFocus();  // leaving the box
        QCOMPARE(box->text(), QStringLiteral("1"));
        QCOMPARE(bar->value(), 1);
        // The other direction: a moved bar writes its value into the box.
        bar->setValue(999);
        QCOMPARE(box->text(), QStringLiteral("999"));
        // Full-width digits are a number; the box shows the count taken.
        box->setFocus();
        box->selectAll();
        // One key event carries the whole text, the way composed input arrives. 2.4 is taken as 2
        // by the bar at once, while the box keeps the typed text until it loses the focus.
        QKeyEvent wide(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QStringLiteral("２.４"));
        QApplication::sendEvent(box, &wide);
        QCOMPARE(bar->value(), 2);
        child<QComboBox>(w, "CmbPSize")->setFocus();
        QCOMPARE(box->text(), QStringLiteral("2"));
        box->setFocus();
        // No number at all counts as one copy. The count was 2 just before, so the 1 found below
        // comes from this rule.
        box->setText(QStringLiteral("abc"));
        child<QPushButton>(w, "CmdOK")->click();
        QCOMPARE(s.Copies, 1);
        QCOMPARE(ProgramPrinter().copyCount(), 1);
    }

    void orientationSymbolFollowsTheChoice()
    {
        NEED_PRINT_SERVER();
        AppSettings s = storedChoice(QStringLiteral("PDF"), 9, 7, 1, 1);
        FrmPDialog w(s);
        auto *symbol = child<QLabel>(w, "LblPOri");
        // The symbol is turned about nearly the same middle, (38, 59.5) upright and (39.5, 59)
        // lying, so it seems to stay in place.
        QCOMPARE(symbol->geometry(), QRect(24, 41, 28, 37));
        child<QRadioButton>(w, "OptPOri1")->click();
        QCOMPARE(w.WorkingOrientation(), 2);
        QCOMPARE(symbol->geometry(), QRect(21, 45, 37, 28));
        // A printer whose sheets start upright brings the upright symbol back.
        auto *names = child<QComboBox>(w, "CmbPrName");
        // Choosing another printer takes over that printer's own orientation, so the lying choice
        // made above is lost.
        names->setCurrentIndex(names->findText(QStringLiteral("PDF2")));
        QCOMPARE(w.WorkingOrientation(), 1);
        QVERIFY(child<QRadioButton>(w, "OptPOri0")->isChecked());
        QCOMPARE(symbol->geometry(), QRect(24, 41, 28, 37));
    }

    // A source the printer lacks is refused with false and the one in use stays. Each printer has
    // its own set: code 1 works on SLOTS and is refused on PDF.
    void paperSourcesAreThePrintersSlots()
    {
        NEED_PRINT_SERVER();
        startOn(QStringLiteral("SLOTS"));
        QPrinter &p = ProgramPrinter();
        QCOMPARE(PrinterPaperSourceCode(p), 2);  // its default, the lower tray
        QVERIFY(SetPrinterPaperSource(p, 1));
        QCOMPARE(PrinterPaperSourceCode(p), 1);
        QVERIFY(!SetPrinterPaperSource(p, 14));  // no cassette: refused, kept
        QCOMPARE(PrinterPaperSourceCode(p), 1);
        // Another printer starts from its own feed.
        startOn(QStringLiteral("PDF"));
        QCOMPARE(PrinterPaperSourceCode(ProgramPrinter()), PaperSourceAuto);
        QVERIFY(!SetPrinterPaperSource(ProgramPrinter(), 1));
        QVERIFY(SetPrinterPaperSource(ProgramPrinter(), PaperSourceAuto));
    }

    void aChoiceIsPrintedThroughThePrintServer()
    {
        NEED_PRINT_SERVER();
        AppSettings &s = MdlMelko().Settings;
        // Starts from another printer, paper, orientation and number of copies than the window
        // will choose, so nothing found on the sheet can come from the old state.
        s = storedChoice(QStringLiteral("PDF"), 9, 7, 1, 1);
        ApplyPrinterChoice(s);
        SetModalDriverForTests([](QDialog &d) {
            auto *names = child<QComboBox>(d, "CmbPrName");
            // The printer is chosen first because changing it resets the orientation; done last,
            // it would undo the lying choice.
            names->setCurrentIndex(names->findText(QStringLiteral("PDF2")));
            auto *sizes = child<QComboBox>(d, "CmbPSize");
            sizes->setCurrentIndex(sizes->findText(QStringLiteral("A5、148 x 210 mm")));
            child<QRadioButton>(d, "OptPOri1")->click();
            child<QLineEdit>(d, "TxbBusu")->setText(QStringLiteral("2"));
            child<QPushButton>(d, "CmdOK")->click();
        });
        ShowPrinterSettings(nullptr);
        SetModalDriverForTests(nullptr);
        QCOMPARE(s.ApliPrinter, QStringLiteral("PDF2"));
        QCOMPARE(int(s.ApliPSize), 11);
        QCOMPARE(int(s.ApliPOrient), 2);
        QCOMPARE(s.Copies, 2);

        // The process number makes the job's name differ between runs, so the file waited for
        // below is this run's page and no older one.
        const QString token = QStringLiteral("melkodialogs%1").arg(QCoreApplication::applicationPid());
        QPrinter &printer = ProgramPrinter();
        QCOMPARE(printer.printerName(), QStringLiteral("PDF2"));
        printer.setDocName(token);
        PrinterCanvas &canvas = ProgramPrinterCanvas();
        canvas.SetScaleMode(6);
        // A wide bar along the top edge of the page shows how it lies.
        canvas.SetDrawWidth(120);
        canvas.Line(0, 3, canvas.ScaleWidth(), 3);
        canvas.SetDrawWidth(2);
        canvas.SetFontName(QStringLiteral("ＭＳ 明朝"));
        canvas.SetFontSize(24);
        canvas.SetCurrentX(20);
        canvas.SetCurrentY(40);
        canvas.PrintText(QStringLiteral("試験印刷 A5 横 2部"));
        // Ends the page and hands the job to the print server. The document name is put back
        // afterwards, since later jobs use the same printer.
        QVERIFY2(canvas.EndDoc(), qPrintable(canvas.ErrorText()));
        printer.setDocName(QStringLiteral("Melkova"));

        // The server prints in its own time, so the file is waited for; an empty path means that
        // it did not come.
        const QString pdf = g_cups->waitForPrintedFile(token);
        QVERIFY2(!pdf.isEmpty(), "the printed page did not arrive");
        QVERIFY(g_cups->pageLog().contains(QStringLiteral("PDF2 ")));
        const PdfFacts facts = ReadPdfFacts(pdf);
        QCOMPARE(facts.Pages, 2);  // two copies
        // A5, 148 x 210 mm, whichever way the service turned it.
        QVERIFY2(qAbs(qMin(facts.WidthPt, facts.HeightPt) - 419.5) < 2, qPrintable(QString::number(facts.WidthPt)));
        QVERIFY2(qAbs(qMax(facts.WidthPt, facts.HeightPt) - 595.3) < 2, qPrintable(QString::number(facts.HeightPt)));
        const QImage page = RenderPdfPage(pdf, 20);
        QVERIFY(!page.isNull());
        auto darkness = [&](QRect r) { return PageDarkness(page, r); };
        const int edge = 6;
        const bool uprightMedia = page.height() > page.width();
        // The bar must lie along a long side of the sheet. On an upright sheet that is the left or
        // right edge, depending on which way the page was turned, so the darker of the two counts
        // and is set against the short top edge.
        if (uprightMedia) {
            // The lying page's top edge runs down one long side of the sheet.
            const double sides = qMax(darkness({0, 0, edge, page.height()}),
                                      darkness({page.width() - edge, 0, edge, page.height()}));
            QVERIFY(sides > 3 * darkness({0, 0, page.width(), edge}));
        } else {
            // On a lying sheet the bar stays at the top. The left strip crosses its end and is not
            // quite white, so the test asks for three times the darkness and not for an empty
            // strip.
            QVERIFY(darkness({0, 0, page.width(), edge}) > 3 * darkness({0, 0, edge, page.height()}));
        }
        // Reached only when all checks hold, as a failed one returns earlier; the PDF then stays
        // for a look at it.
        QFile::remove(pdf);
    }
};

int main(int argc, char **argv)
{
    return RunPrintingTests<TstPrinterSettings>(argc, argv, g_cups);
}

#include "tst_printersettings.moc"
