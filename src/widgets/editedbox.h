#pragma once
// Whether the user changed a number box since it got the focus. A box shows
// its number through a pattern, often rounded; leaving a box the user only
// passed through (Enter, Tab, a click, scrolling) must leave the stored
// number exactly as it was, so the windows store a box's text on leaving
// only when this says it was edited.
//
// Qt's own "modified" mark does the counting: typing, pasting and deleting
// set it, the program putting a text into the box clears it (the box then
// shows the stored value again), and the box's undo back to where the user
// started clears it too.
#include <QLineEdit>

// Called when the box gets the focus from the user (not when a message box
// or menu hands it back).
inline void StartEditCount(QLineEdit *box) { box->setModified(false); }

inline bool EditedSinceFocus(const QLineEdit *box) { return box->isModified(); }
