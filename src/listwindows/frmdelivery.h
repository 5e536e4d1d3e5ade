#pragma once
// "電子成果品作成": the delivery folder of the series set up for the results
// list. The user gives each series its boring number (and marks an existing
// hole) and the folder that receives "TEST"; the files are then written with
// a progress window that can be cancelled.
#include <QDialog>
#include <QVector>

#include "delivery/delivery.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QProgressDialog;
class QPushButton;
class QSpinBox;
class QTableWidget;

class FrmDelivery : public QDialog {
    Q_OBJECT
public:
    // `setup` as the set-up window's boxes show it now.
    explicit FrmDelivery(const ListSetup &setup, QWidget *parent = nullptr);

    QSpinBox *BoringNumber(int row) const { return m_number.value(row); }
    QCheckBox *ExistingHole(int row) const { return m_existing.value(row); }
    QLineEdit *OutputFolder() const { return m_output; }
    QPushButton *CmdBrowse() const { return m_browse; }
    QPushButton *CmdMake() const { return m_make; }
    QProgressDialog *Progress() const { return m_progress; }  // while writing
    QVector<DeliveryRow> Rows() const;

    // The files of the last delivery written or begun.
    const DeliveryResult &LastResult() const { return m_result; }

    // For the PDF writers: used for each test and for the list when set.
    DeliveryHooks PdfHooks;

signals:
    // After each test written, with the number of tests done.
    void testWritten(int done);

private:
    void browse();
    void make();
    void updateNames();
    bool confirm(const DeliveryPlan &plan);
    void tellResult(const DeliveryPlan &plan);

    QVector<DeliveryRow> m_rows;
    QTableWidget *m_table = nullptr;
    QVector<QSpinBox *> m_number;
    QVector<QCheckBox *> m_existing;
    QLineEdit *m_output = nullptr;
    QPushButton *m_browse = nullptr;
    QPushButton *m_make = nullptr;
    QProgressDialog *m_progress = nullptr;
    DeliveryResult m_result;
};
