#pragma once
// "プリンタ設定": the program's printer, its paper size, paper source, copies
// and orientation. Works on the printer choice of the settings.
// Its name and those of its controls: docs/glossary.md.
#include <QDialog>

struct AppSettings;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QScrollBar;

class FrmPDialog : public QDialog {
    Q_OBJECT
public:
    explicit FrmPDialog(AppSettings &settings, QWidget *parent = nullptr);

    // Set by "Ｏ　Ｋ (&O)" and "キャンセル(&Q)": the caller then runs
    // ApplyPrinterChoice.
    bool ChoiceMarked() const { return m_choiceMarked; }

    // The codes the window would store now.
    int WorkingPaperSize() const { return m_paperSize; }
    int WorkingPaperSource() const { return m_paperSource; }
    int WorkingOrientation() const { return m_orientation; }

    void reject() override;  // Esc and the close box: as "キャンセル(&Q)"

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Remembered {
        QString Printer;
        int PaperSize = 0, PaperSource = 0, Orientation = 1, Copies = 1;
    };

    void buildWindow();
    void fillPaperLists(int sizeCode, int sourceCode);
    void showPrinter(const QString &name);   // the printer selection step
    void showOrientation(int code);
    void showCopies(int copies);
    void leaveCopies();
    void pressOK();
    void pressCancel();

    AppSettings &m_settings;
    Remembered m_remembered;
    bool m_choiceMarked = false;
    bool m_filling = false;
    int m_paperSize = 0;
    int m_paperSource = 0;
    int m_orientation = 1;

    QComboBox *m_CmbPrName = nullptr;
    QLabel *m_LblSyurui = nullptr;
    QLabel *m_LblBasyo = nullptr;
    QComboBox *m_CmbPSize = nullptr;
    QComboBox *m_CmbKyushi = nullptr;
    QLineEdit *m_TxbBusu = nullptr;
    QScrollBar *m_VScroll1 = nullptr;
    QRadioButton *m_OptPOri[2] = {nullptr, nullptr};
    QLabel *m_LblPOri = nullptr;
};
