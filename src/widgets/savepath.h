#pragma once
// Where a file is saved: the save dialog with the proposed file, the
// dialog's default extension, and the question before a file that is there
// already is replaced.
#include <QString>
#include <functional>

#include "prompt.h"

class QWidget;

// The chosen path, "." + `extension` added when the name has none; empty
// when the user cancels. A path for which `asksFirst` is true is taken only
// after "Yes" to "ファイル … は既に存在します。…上書きしますか。" (headed
// `questionTitle`); "No" returns to the dialog with that name.
QString ChooseSavePath(QWidget *parent, Prompt::FileRequest request, const QString &extension,
                       const QString &questionTitle, const std::function<bool(const QString &)> &asksFirst);

// The same for a PDF: ".PDF", any existing file asked about; `title` heads
// the dialog and the question.
QString ChoosePdfPath(QWidget *parent, const QString &proposed, const QString &title);
