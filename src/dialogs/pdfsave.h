#pragma once
// Where a PDF goes: the save dialog with the proposed file, and the question
// before a file that is there already is replaced.
#include <QString>

class QWidget;

// The chosen path, ".PDF" added when the name has no extension; empty when
// the user cancels. An existing file is replaced only after "Yes"; "No"
// returns to the dialog. `title` heads the dialog and the question.
QString ChoosePdfPath(QWidget *parent, const QString &proposed, const QString &title);
