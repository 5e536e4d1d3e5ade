#include "exchangexml.h"
#include "widgets/prompt.h"
#include "record/exchangeinfo.h"
#include "record/mdlmelko.h"

bool MakeExchangeXml(QWidget *parent)
{
    Prompt::FileRequest request;
    request.Save = true;
    request.ProposedName = QStringLiteral("TSnnnmmm.XML");
    request.Filter = QStringLiteral("交換ファイル (*.XML)|*.XML|すべてのファイル (*.*)|*.*|");
    request.SelectedFilter = 0;
    const Prompt::FileAnswer answer = Prompt::file(parent, request);
    if (answer.Cancelled || answer.Path.isEmpty())
        return false;

    MelkoState &m = MdlMelko();
    const QStringList lines = BuildExchangeDocument(m.Record, m.Settings, m.Exchange);
    FileError err;
    if (!WriteExchangeDocument(answer.Path, lines, &err)) {
        // The previous file of that name is still there; the user must know
        // that this one was not written.
        Prompt::ShowFileError(parent, err);
        return false;
    }
    return true;
}
