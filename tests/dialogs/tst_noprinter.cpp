// A system without any printer: the printer window still opens and says so,
// and the printer choice does no harm.
#include "support/support_cups.h"

#include "dialogs/dialogsentry.h"
#include "dialogs/frmpdialog.h"
#include "widgets/modal.h"
#include "printing/printerchoice.h"

#include "printing/printer.h"
#include "record/mdlmelko.h"
#include "record/settings.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPrinter>
#include <QPushButton>
#include <QtTest>

// Checks that a machine without printers can still take the printer defaults, apply a stored
// choice and open the printer window. main() cuts off the print server before the application
// object exists, then runs both slots. The first works on settings of its own, the second on the
// shared ones that the window reads and writes.
class TstNoPrinter : public QObject {
    Q_OBJECT
private slots:
    void startUpKeepsItsDefaults()
    {
        QVERIFY(SystemPrinterNames().isEmpty());
        AppSettings s;
        TakeSystemPrinterDefaults(s);
        QVERIFY(s.ApliPrinter.isEmpty());
        QCOMPARE(int(s.ApliPSize), 9);
        QCOMPARE(int(s.ApliPOrient), 1);
        // The name matches nothing here, so applying it has to return quietly and leave
        // ProgramPrinterUsable() false.
        s.ApliPrinter = QStringLiteral("PDF");  // stored on another machine
        ApplyPrinterChoice(s);
        QVERIFY(!ProgramPrinterUsable());
    }

    void theWindowOpensAndSaysSo()
    {
        AppSettings &s = MdlMelko().Settings;
        s.ApliPrinter = QStringLiteral("PDF");
        // A failed check inside the driver returns from the lambda alone. This flag shows that the
        // window was opened and the driver got past its checks to the end.
        bool seen = false;
        SetModalDriverForTests([&](QDialog &d) {
            auto *names = d.findChild<QComboBox *>(QStringLiteral("CmbPrName"));
            QCOMPARE(names->count(), 0);
            QVERIFY(!names->isEnabled());
            QCOMPARE(d.findChild<QLabel *>(QStringLiteral("LblSyurui"))->text(),
                     QStringLiteral("種類:    プリンタがインストールされていません"));
            QCOMPARE(d.findChild<QComboBox *>(QStringLiteral("CmbPSize"))->currentText(),
                     QStringLiteral("A4、210 x 297 mm"));
            d.findChild<QPushButton *>(QStringLiteral("CmdOK"))->click();
            seen = true;
        });
        ShowPrinterSettings(nullptr);
        SetModalDriverForTests(nullptr);
        QVERIFY(seen);
        QVERIFY(s.ApliPrinter.isEmpty());  // the name the list showed
        QCOMPARE(int(s.ApliPSize), 9);
    }
};

int main(int argc, char **argv)
{
    UseNoPrintServer();
    QApplication app(argc, argv);
    TstNoPrinter t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_noprinter.moc"
