#pragma once
class QWidget;
// "プリンタ(&P)" (also the list window's "プリンタ(&S)"): the modal printer settings.
void ShowPrinterSettings(QWidget *owner);
// "オプション(&O)": the modal options window. True when the user pressed OK
// and the options were applied (the caller redraws what depends on them).
bool ShowOptions(QWidget *owner);
// "使用方法(&R)": the usage window (not modal).
void ShowUsage(QWidget *owner);
// "バージョン情報(&V)": the modal about window.
void ShowAbout(QWidget *owner);
