#pragma once
// "オプション": the capacity of the readings table, the unit conversion, the
// frame and curve widths of the printed sheets and the colours and mark size
// of their graphs. Edits a copy of its own; "ＯＫ(&O)" applies it.
// Its name and those of its controls: docs/glossary.md.
#include <QDialog>
#include <QList>
#include "record/settings.h"

struct AppSettings;
struct TestRecord;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QTabWidget;

// The accepted ranges: a smaller table than the grid's 15 visible rows, a
// pen narrower than one dot or a mark of no size would break the sheets.
constexpr int MaxDataLowest = MinMaxData;
constexpr int MaxDataHighest = MaxMaxData;
constexpr int LineWidthLowest = 1;
constexpr int LineWidthHighest = 50;
constexpr double MarkSizeLowest = 1.0;
constexpr double MarkSizeHighest = 72.0;

// The 16 entries of the colour lists, "0 黒" … "15 明るい白".
QStringList ColourListEntries();

class FrmGrOption : public QDialog {
    Q_OBJECT
public:
    FrmGrOption(AppSettings &settings, TestRecord &record, QWidget *parent = nullptr);

    void ShowOptionFields();
    void TakeOptionFields();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void pressInitialize();
    void pressOK();
    bool checkRanges();
    bool takeOverReadings(int newMax);
    void leaveBox(QLineEdit *box);
    void moveInCycle(QObject *from, int step);
    void refuse(QLineEdit *box, const QString &text);

    AppSettings &m_settings;
    TestRecord &m_record;
    StagedOptions m_staged;  // what the fields hold, until "ＯＫ(&O)" applies it
    QTabWidget *m_tabs = nullptr;
    QLineEdit *m_TxbTousui0 = nullptr;
    QLineEdit *m_TxbKenso[5] = {};
    QString m_markSizeShown;  // the mark size as the window showed it
    QCheckBox *m_ChkUnitKansan = nullptr;
    QComboBox *m_CmbLineCol[3] = {};
    QList<QList<QLineEdit *>> m_cycles;
};
