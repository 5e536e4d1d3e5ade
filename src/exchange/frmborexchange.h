#pragma once
// The exchange information window: what the XML exchange file needs beyond
// the test record. Each opening rebuilds MdlMelko().Exchange from the
// defaults and "CSTEXCH.INI"; "終了(&E)" stores it again.
// Its name and those of its controls: docs/glossary.md.
#include <QDialog>
#include <QList>

class QComboBox;
class QLineEdit;
class QPushButton;
class ExchangeField;

class FrmBorExchange : public QDialog {
    Q_OBJECT
public:
    explicit FrmBorExchange(QWidget *parent = nullptr);

    void ShowExchangeFields();
    void TakeExchangeFields();

    QLineEdit *TxbHyodai(int i) const;
    QComboBox *CmbCode(int i) const;
    QPushButton *CmdClear() const { return m_cmdClear; }
    QPushButton *CmdBEDfile() const { return m_cmdBEDfile; }
    QPushButton *CmdOK() const { return m_cmdOK; }
    QPushButton *CmdCancel() const { return m_cmdCancel; }
    // The fields and lists in the order Enter walks them.
    QList<QWidget *> focusChain() const { return m_chain; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildWindow();
    void moveFocus(int from, int step);
    void clearClicked();
    void xmlClicked();
    void okClicked();

    ExchangeField *m_txbHyodai[16] = {};
    QComboBox *m_cmbCode[3] = {};
    QPushButton *m_cmdClear = nullptr;
    QPushButton *m_cmdBEDfile = nullptr;
    QPushButton *m_cmdOK = nullptr;
    QPushButton *m_cmdCancel = nullptr;
    QList<QWidget *> m_chain;
};
