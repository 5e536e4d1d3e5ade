/*
 * Asks for a path in the save dialog, completes its extension and lets the caller's check decide
 * whether the user must confirm it. A refusal opens the dialog again with the completed name; the
 * loop ends with an accepted path or an empty string. The PDF variant asks about paths that exist.
 */
#include "savepath.h"

#include <QFileInfo>

QString ChooseSavePath(QWidget *parent, Prompt::FileRequest request, const QString &extension,
                       const QString &questionTitle, const std::function<bool(const QString &)> &asksFirst)
{
    request.Save = true;
    for (;;) {
        const Prompt::FileAnswer answer = Prompt::file(parent, request);
        if (answer.Cancelled || answer.Path.isEmpty())
            return QString();
        QString path = answer.Path;
        if (QFileInfo(path).suffix().isEmpty()) {
            // "report." loses its dot first, so that it becomes "report.PDF" and not
            // "report..PDF".
            if (path.endsWith(QLatin1Char('.')))
                path.chop(1);
            path += QLatin1Char('.') + extension;
        }
        // The dialog itself does not ask; a file is replaced only when the
        // user says so.
        if (!asksFirst(path))
            return path;
        // Button 1 is "No", so a hasty Enter keeps the file.
        const Prompt::Answer a = Prompt::message(
            parent, QStringLiteral("ファイル ") + path + QStringLiteral(" は既に存在します。\r\n\r\n上書きしますか。"),
            questionTitle, Prompt::Buttons::YesNo, Prompt::Icon::Warning, 1);
        if (a == Prompt::Answer::Yes)
            return path;
        request.ProposedName = path;
    }
}

QString ChoosePdfPath(QWidget *parent, const QString &proposed, const QString &title)
{
    Prompt::FileRequest request;
    request.Title = title;
    request.Filter = QStringLiteral("PDFファイル (*.PDF)|*.PDF|すべてのファイル (*.*)|*.*|");
    request.ProposedName = proposed;
    return ChooseSavePath(parent, request, QStringLiteral("PDF"), title,
                          [](const QString &path) { return QFileInfo::exists(path); });
}
