#pragma once
// The import window of a data logger's CSV file: the first lines of the
// file, its encoding and separator, the columns that hold the time, the
// flow or volume and the level, thinning, and a preview of the readings
// and the graph the import gives. It changes nothing itself: the main
// window takes the readings after OK.
#include <QDialog>
#include "readingsin/loggerimport.h"
#include "record/settings.h"
#include "record/testrecord.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTableWidget;
class GraphBox;

class FrmTorikomi : public QDialog {
    Q_OBJECT
public:
    // `record` lends the units, the pipe-top height, the table size and the
    // test conditions the preview evaluates the readings with.
    FrmTorikomi(const QString &path, const QByteArray &bytes, const TestRecord &record,
                const AppSettings &settings, QWidget *parent = nullptr);
    ~FrmTorikomi() override;

    LoggerSettings Settings() const;
    const LoggerResult &Result() const { return m_result; }
    // The record as the import would leave it, evaluated.
    const TestRecord &PreviewRecord() const { return m_preview; }

    // --- controls
    QLabel *LblEncoding = nullptr;
    QComboBox *CmbEncoding = nullptr;  // 0 UTF-8 with BOM, 1 UTF-8, 2 CP932
    QComboBox *CmbSeparator = nullptr;  // 0 comma, 1 tab, 2 semicolon
    QSpinBox *SpnHeader = nullptr;
    QPlainTextEdit *TxtHead = nullptr;
    QComboBox *CmbTimeCol = nullptr;
    QComboBox *CmbTimeKind = nullptr;  // LoggerSettings::TimeKinds
    QComboBox *CmbQCol = nullptr;      // 0 none, then the columns
    QComboBox *CmbQKind = nullptr;     // LoggerSettings::QuantityKinds
    QComboBox *CmbQUnit = nullptr;     // 0 cm3, 1 litre, 2 m3
    QComboBox *CmbQTime = nullptr;     // per 0 second, 1 minute
    QComboBox *CmbLevelCol = nullptr;  // 0 none, then the columns
    QComboBox *CmbLevelKind = nullptr; // LoggerSettings::LevelKinds
    QLineEdit *TxbPipeTop = nullptr;
    QRadioButton *OptThin[3] = {};     // all rows, every n-th, one per m seconds
    QSpinBox *SpnEvery = nullptr;
    QSpinBox *SpnSeconds = nullptr;
    QTableWidget *GrdPreview = nullptr;
    QLabel *LblCount = nullptr;
    QPlainTextEdit *TxtSkipped = nullptr;
    GraphBox *PicPreview = nullptr;
    QLabel *LblAxes = nullptr;
    QPushButton *CmdOk = nullptr;
    QPushButton *CmdCancel = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void build();
    void suggestThinning();
    void decode();       // bytes into lines with the chosen encoding
    void fillColumns();  // the column choices from the head line
    void guessColumns();
    void updatePreview();

    QByteArray m_bytes;
    QStringList m_lines;
    TestRecord m_record;
    AppSettings m_settings;
    TestRecord m_preview;
    LoggerResult m_result;
    bool m_filling = false;
};
