#pragma once
// Entry boxes of every window: how much text they hold and which part of a
// long text they show.
class QLineEdit;

// A box holds a text of any length. Qt cuts a line edit at 32,767
// characters, which would cut a long name from a test file or a long paste
// in silence and save it cut.
void AllowAnyLength(QLineEdit *box);

// A number too long for its box shows its beginning whenever the user is not
// typing in it: a right-aligned box otherwise shows the tail, and
// "-123456789.000" would read "789.000".
void KeepStartInView(QLineEdit *box);
