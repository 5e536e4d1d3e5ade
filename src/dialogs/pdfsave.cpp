/*
 * Repeats the save dialog until the user cancels or names a file that is new or may be replaced.
 */
#include "pdfsave.h"

#include <QFileInfo>

#include "prompt.h"

QString ChoosePdfPath(QWidget *parent, const QString &proposed, const QString &title)
{
    QString name = proposed;
    for (;;) {
        Prompt::FileRequest request;
        request.Save = true;
        request.Title = title;
        request.Filter = QStringLiteral("PDFファイル (*.PDF)|*.PDF|すべてのファイル (*.*)|*.*|");
        request.ProposedName = name;
        const Prompt::FileAnswer answer = Prompt::file(parent, request);
        if (answer.Cancelled || answer.Path.isEmpty())
            return QString();
        QString path = answer.Path;
        if (QFileInfo(path).suffix().isEmpty()) {
            // "sheet" and "sheet." both become "sheet.PDF".
            if (path.endsWith(QLatin1Char('.')))
                path.chop(1);
            path += QStringLiteral(".PDF");
        }
        // Tested after the extension is added, so the question is about the final name.
        if (!QFileInfo::exists(path))
            return path;
        // Button 1 is "いいえ", so Enter alone does not overwrite.
        const Prompt::Answer a = Prompt::message(
            parent, QStringLiteral("ファイル ") + path + QStringLiteral(" は既に存在します。\r\n\r\n上書きしますか。"), title,
            Prompt::Buttons::YesNo, Prompt::Icon::Warning, 1);
        if (a == Prompt::Answer::Yes)
            return path;
        // The refused name, extension included, is proposed next.
        name = path;
    }
}
