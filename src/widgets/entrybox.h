#pragma once
// Entry boxes of every window: how much text they hold, which part of a
// long text they show, and where the focus of their window is.
#include <functional>

class QLineEdit;
class QObject;
class QWidget;

// A box holds a text of any length. Qt cuts a line edit at 32,767
// characters, which would cut a long name from a test file or a long paste
// in silence and save it cut.
void AllowAnyLength(QLineEdit *box);

// A number too long for its box shows its beginning whenever the user is not
// typing in it: a right-aligned box otherwise shows the tail, and
// "-123456789.000" would read "789.000". The user is typing in the box that
// is its window's focus widget, active window or not: keys reach that box
// also before a window manager has activated the window, or without one.
void KeepStartInView(QLineEdit *box);

// Calls `moved` with the window's new focus widget (or none) whenever it
// changes while the window is not active. Qt then moves the focus without
// any focus event: a click into a window that a window manager activates
// late, or none at all, and a command that puts the focus somewhere while a
// closed message box's window is still the active one. The calls end when
// `receiver` is destroyed.
void WatchInactiveFocus(QWidget *window, QObject *receiver, std::function<void(QWidget *moved)> moved);
