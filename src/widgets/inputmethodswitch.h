#pragma once
// Switching the Japanese input method of one text box on and off. Qt has no
// call that opens or closes a system input method, so this layer keeps the
// state the box asked for and, on closing, commits any text still being
// composed so that nothing typed is lost. Where no input method can be
// switched the box behaves as every other text box.
class QWidget;

void SetInputMethodOpen(QWidget *box, bool open);
// The state last asked for (false for a box that never asked).
bool InputMethodOpen(const QWidget *box);
