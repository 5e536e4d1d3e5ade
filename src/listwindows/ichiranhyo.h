#pragma once
// The results-list set-up window: which test-file series go into the list,
// their stratum files, the title and the two display options.
// Its name and those of its controls: docs/glossary.md.
#include <QWidget>
#include "record/listtable.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class IchiranHyo : public QWidget {
    Q_OBJECT
public:
    explicit IchiranHyo(QWidget *parent = nullptr);
    ~IchiranHyo() override;

    static IchiranHyo *Opened();  // the open window, or nullptr

    // kind 0 "一覧表印刷(&P)": compile, then the preview; kind 1
    // "テキストファイル出力(&T)": compile, then the text file.
    void CompileList(int kind);
    void SaveListSetup();  // the boxes into ListSetup and "CNTLIST.DAT"
    // "電子成果品作成(&M)...": the delivery folder of the series in the boxes.
    void MakeDelivery();
    ListSetup BoxSetup() const;  // the set-up as the boxes show it, nothing stored

    qint16 CurrentSourceRow() const { return m_currentSourceRow; }

    // Controls, for the tests.
    QLineEdit *Text1(int i) const { return m_folder[i]; }
    QLineEdit *Text2(int i) const { return m_prefix[i]; }
    QLineEdit *Text3(int i) const { return m_stratum[i]; }
    QRadioButton *Opt1(int i) const { return m_marker[i]; }
    QLineEdit *TxtHyodai() const { return m_title; }
    QLabel *Label6() const { return m_status; }
    QCheckBox *ChkKansan() const { return m_perMetre; }
    QRadioButton *OptKExpo(int i) const { return m_kExpo[i]; }
    QPushButton *CmdSlct(int i) const { return m_browse[i]; }
    QPushButton *CmdClr() const { return m_clear; }
    QPushButton *CmdDelivery() const { return m_delivery; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void browseTestFile();
    void browseStratumFile();
    void clearRows();
    void writeListTextFile();
    void showStatus(const QString &text, bool force);
    void boxFocused(QLineEdit *box);
    bool enterPressed(QLineEdit *box);
    void reportSkippedFiles();

    QLineEdit *m_folder[5] = {};
    QLineEdit *m_prefix[5] = {};
    QLineEdit *m_stratum[5] = {};
    QRadioButton *m_marker[5] = {};
    QLineEdit *m_title = nullptr;
    QLabel *m_status = nullptr;
    QCheckBox *m_perMetre = nullptr;
    QRadioButton *m_kExpo[2] = {};
    QPushButton *m_browse[2] = {};
    QPushButton *m_clear = nullptr;
    QPushButton *m_delivery = nullptr;
    qint16 m_currentSourceRow = 0;
};
