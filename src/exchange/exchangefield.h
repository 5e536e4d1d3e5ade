#pragma once
// A text field of the exchange window: its whole text is selected when the
// user enters it, and a numeric field rewrites its text through its number
// pattern when the user leaves it (a text that is not a number stays).
#include <QLineEdit>

class ExchangeField : public QLineEdit {
    Q_OBJECT
public:
    explicit ExchangeField(const QString &pattern, QWidget *parent = nullptr);
    QString pattern() const { return m_pattern; }

protected:
    void focusInEvent(QFocusEvent *e) override;
    void focusOutEvent(QFocusEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;

private:
    QString m_pattern;
    bool m_selectOnRelease = false;
};
