#pragma once
// Small pieces of the main window's form: the twips scale of the screen, a
// label whose characters stand one under another, and a label that clicks
// its option button (the raised "3" of "cm3").
#include <QLabel>

#include "widgets/twips.h"

class QAbstractButton;

// A narrow label: each character on a line of its own, half-width
// characters side by side while they fit the width. The access key of the
// caption still works through the buddy.
class VerticalLabel : public QLabel {
public:
    using QLabel::QLabel;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
};

// A label that wraps its caption character by character at its width and
// keeps every blank, so that spaced-out words ("距　　　 離") stay spread.
class CharWrapLabel : public QLabel {
public:
    using QLabel::QLabel;

protected:
    void paintEvent(QPaintEvent *event) override;
};

class ClickLabel : public QLabel {
public:
    ClickLabel(const QString &text, QAbstractButton *target, QWidget *parent);

protected:
    void mousePressEvent(QMouseEvent *event) override;

private:
    QAbstractButton *m_target;
};
