#pragma once
// The stratum editor: two pages of ten strata of the program's stratum
// table, with its files and the list of stratum names.
// Its name and those of its controls: docs/glossary.md.
#include <QStringList>
#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class FrmClm : public QWidget {
    Q_OBJECT
public:
    explicit FrmClm(QWidget *parent = nullptr);
    ~FrmClm() override;

    // Shows the editor, not modal (brings an open one forward).
    static FrmClm *Open(QWidget *owner);
    static FrmClm *Opened();

    // Page 1 rows 1-10, page 2 rows 11-20. blankEmptyRows: a row at depth 0
    // also shows an empty name box (the first display and after opening a file).
    void ShowStratumPage(bool blankEmptyRows = false);

    void InsertRow();      // "挿入(&I)"
    void DeleteRow();      // "削除(&D)"
    void ClearTable();     // "クリア(&C)"
    void OpenFile();       // "開く(&R)"
    void SaveAs();         // "保存(&S)"
    void Overwrite();      // "上書保存(&O)"

    int Page() const { return m_page; }
    int CurrentLine() const { return m_currentLine; }  // 1..10
    const QStringList &NameList() const { return m_names; }

    QLineEdit *ClmFName() const { return m_fileName; }
    QLabel *LblNo(int i) const { return m_rowLabel[i]; }
    QLineEdit *SouDep(int i) const { return m_depth[i]; }
    QComboBox *Kubun(int i) const { return m_name[i]; }
    QRadioButton *OptFNOsel(int i) const { return m_pageChoice[i]; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    // Writes the table to its file; tells the user of a failure or of replaced characters.
    void writeTable();
    int rowOf(int line) const { return line + 10 * (m_page - 1); }
    void fillNameLists();
    void depthLeft(int line);
    void nameLeft(int line);
    bool keyPressed(QObject *watched, int key);
    void focusDepth(int line);

    QLineEdit *m_fileName = nullptr;
    QLabel *m_rowLabel[10] = {};
    QLineEdit *m_depth[10] = {};
    QComboBox *m_name[10] = {};
    QRadioButton *m_pageChoice[2] = {};
    QStringList m_names;
    int m_page = 1;
    int m_currentLine = 1;
    bool m_showing = false;  // a display does not write back into the table
    bool m_namesSaved = false;
};
