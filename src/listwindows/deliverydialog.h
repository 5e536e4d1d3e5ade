#pragma once
// "電子成果品作成": the delivery folder of the series set up for the results
// list. One row per boring: its number, whether it is an existing hole, its
// folder name and its own position; the check's findings; the folder that
// receives "TEST". The files are written on a thread of their own while an
// application-modal progress window shows how far it got and can cancel;
// nothing else of the program can print or change the set-up meanwhile.
// Its name and those of its controls: docs/glossary.md.
#include <QDialog>
#include <QThread>
#include <QVector>
#include <atomic>
#include <functional>

#include "delivery/delivery.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QProgressBar;
class QProgressDialog;
class QPushButton;
class QSpinBox;
class QTableWidget;
class QTreeWidget;

class DeliveryDialog : public QDialog {
    Q_OBJECT
public:
    // `setup` as the set-up window's boxes show it now; the borings come
    // from "CNTBRG.DAT" beside "CNTLIST.DAT" (or "CSTEXCH.INI" the first time).
    explicit DeliveryDialog(const ListSetup &setup, QWidget *parent = nullptr);
    ~DeliveryDialog() override;

    // The columns of the boring table.
    enum Column {
        ColFiles, ColNumber, ColExisting, ColFolder,
        ColLatD, ColLatM, ColLatS, ColLonD, ColLonM, ColLonS, ColElevation,
        ColDatum, ColMethod, ColMethodNote, ColPrecision, ColLocalX, ColLocalY, ColLocalDL,
        ColumnCount
    };

    QTableWidget *Borings() const { return m_table; }
    QSpinBox *BoringNumber(int row) const { return m_number.value(row); }
    QCheckBox *ExistingHole(int row) const { return m_existing.value(row); }
    // The text box of a position field (Hyodai 3-13) of a row.
    QLineEdit *PositionField(int row, int hyodai) const;
    QComboBox *CodeList(int row, int list) const;  // 0 method, 1 precision, 2 datum
    QTreeWidget *Findings() const { return m_findings; }
    QCheckBox *IgnoreErrors() const { return m_ignoreErrors; }
    QLineEdit *OutputFolder() const { return m_output; }
    QPushButton *CmdBrowse() const { return m_browse; }
    QPushButton *CmdCheck() const { return m_check; }
    QPushButton *CmdMake() const { return m_make; }
    QProgressDialog *Progress() const { return m_progress; }  // while writing
    QVector<DeliveryRow> Rows() const;
    bool Running() const { return m_thread != nullptr && !m_told; }

    // The files of the last delivery written or begun.
    const DeliveryResult &LastResult() const { return m_result; }

    // For the PDF writers: used for each test and for the list when set.
    DeliveryHooks PdfHooks;
    // Opens the delivered folder for the user (the desktop's file manager).
    std::function<void(const QString &folder)> OpenFolder;

signals:
    // While writing, with the number of tests done.
    void testWritten(int done);
    // The delivery ended: written, failed or cancelled; told to the user.
    void deliveryEnded();

protected:
    void closeEvent(QCloseEvent *e) override;
    void reject() override;

private:
    void browse();
    bool check();
    void make();
    void updateNames();
    void saveBorings();
    bool confirm(const DeliveryPlan &plan, const QVector<DeliveryFinding> &findings);
    void started(const DeliveryPlan &plan);
    void progressed(int done, int total, const QString &file);
    void cancelling();
    void decided(const DeliveryResult &result);
    void ended();
    void tellResult();

    ListSetup m_setup;
    BoringTable m_boringTable;
    QVector<DeliveryRow> m_rows;
    QTableWidget *m_table = nullptr;
    QVector<QSpinBox *> m_number;
    QVector<QCheckBox *> m_existing;
    QVector<QVector<QLineEdit *>> m_position;  // by row, Hyodai 3..13
    QVector<QVector<QComboBox *>> m_codes;     // by row, Code 0..2
    QTreeWidget *m_findings = nullptr;
    QCheckBox *m_ignoreErrors = nullptr;
    QLineEdit *m_output = nullptr;
    QPushButton *m_browse = nullptr;
    QPushButton *m_check = nullptr;
    QPushButton *m_make = nullptr;
    QPushButton *m_close = nullptr;
    QProgressDialog *m_progress = nullptr;
    QProgressBar *m_progressBar = nullptr;  // the dialog's bar
    QThread *m_thread = nullptr;
    std::atomic<bool> m_cancel{false};
    DeliveryPlan m_plan;                // of the last check
    ExchangeInfo m_info;                // the survey's shared items at that check
    QVector<DeliveryFinding> m_found;   // its findings
    DeliveryResult m_result;
    int m_reported = 0;
    bool m_told = true;  // the outcome of the last delivery has been told
};
