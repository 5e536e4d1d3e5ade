#pragma once
// The usage window: "melkreadme.txt" from the program folder, shown as text.
// Its name and those of its controls: docs/glossary.md.
#include <QDialog>

class QPlainTextEdit;

// The text the window shows for the usage file in `folder`: every line
// followed by CR LF, or the two-line notice when there is no such file.
QString UsageText(const QString &folder);
QString UsageFilePath(const QString &folder);  // empty when there is none

class FrmHelp : public QDialog {
    Q_OBJECT
public:
    explicit FrmHelp(const QString &programFolder, QWidget *parent = nullptr);
    QString HelpText() const { return m_text; }  // with CR LF line ends

private:
    QString m_text;
    QPlainTextEdit *m_TxbHelpStr = nullptr;
};
