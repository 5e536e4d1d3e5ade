#pragma once
// The import window of a data logger's CSV file: the first lines of the
// file, its encoding and separator, the columns that hold the time, the
// flow or volume and the level, thinning, and a preview of the readings
// and the graph the import gives. It changes nothing itself: the main
// window takes the readings (and a pipe-top height typed here) after OK.
//
// A large file is decoded on a thread of its own, with a progress bar and
// a button that stops the reading; meanwhile the window works on the first
// lines. Only the decoding runs there; every control and the preview stay
// on the window's thread.
// Its name and those of its controls: docs/glossary.md.
#include <QDialog>
#include <atomic>
#include "readingsin/loggerimport.h"
#include "record/settings.h"
#include "record/testrecord.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QThread;
class QRadioButton;
class QSpinBox;
class QTableWidget;
class GraphBox;

class LoggerImportDialog : public QDialog {
    Q_OBJECT
public:
    // `record` lends the units, the pipe-top height, the table size and the
    // test conditions the preview evaluates the readings with.
    LoggerImportDialog(const QString &path, const QByteArray &bytes, const TestRecord &record,
                const AppSettings &settings, QWidget *parent = nullptr);
    ~LoggerImportDialog() override;

    LoggerSettings Settings() const;
    const LoggerResult &Result() const { return m_result; }
    // The record as the import would leave it, evaluated.
    const TestRecord &PreviewRecord() const { return m_preview; }
    // The pipe-top height, as typed when the user changed it, else the
    // record's own to the bit.
    bool PipeTopEdited() const { return m_pipeTopEdited; }
    float PipeTopHeight() const;

    // True while a large file is still being decoded.
    bool IsReading() const;
    // Waits for the decoding to end and takes its lines (tests, benchmarks).
    void FinishReading();
    // Stops the decoding: the lines read so far are what the window has.
    void StopReading();

    // Files up to this size are decoded at once; of a larger one the window
    // first shows the lines in its first HeadBytes.
    static constexpr qsizetype WholeFileBytes = 2 * 1024 * 1024;
    static constexpr qsizetype HeadBytes = 256 * 1024;
    // Column choices offered at most: a line of a million numbers is no
    // file of columns anyone picks from.
    static constexpr int MaxColumnChoices = 200;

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
    QProgressBar *BarReading = nullptr;
    QPushButton *CmdStopReading = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void build();
    void suggestThinning();
    void decode();       // bytes into lines with the chosen encoding
    void showHead();
    void fillColumns();  // the column choices from the head line
    void guessColumns();
    void guessTimeKind();  // from the chosen time column
    void updatePreview();
    void startReader(TextEncoding encoding);
    void takeReaderText();
    void readerProgress();

    QByteArray m_bytes;
    QString m_text;              // the decoded text, or its first lines while reading
    QList<QStringView> m_lines;  // into m_text
    bool m_complete = true;      // m_text holds the whole file
    bool m_stopped = false;      // the user stopped the reading
    QThread *m_reader = nullptr;
    std::atomic<bool> m_cancel{false};
    std::atomic<qint64> m_done{0};
    QString m_readerText;        // written by the reader, taken when it ends
    bool m_readerComplete = false;
    bool m_pipeTopEdited = false;
    TestRecord m_record;
    AppSettings m_settings;
    TestRecord m_preview;
    LoggerResult m_result;
    bool m_filling = false;
};
