// The main window's Open command on a test file, as the user runs it: the
// file dialog answers with the input (first byte as for `testfile`: bit 0
// ".CSE" or ".AQT", the other bits the table size), the record is read,
// shown in the fields and the grid, evaluated and drawn in the graph box;
// then the Save command writes it back (a pumping-test file asks for a new
// name, and the dialog is cancelled).
#include "support.h"

#include "widgets/prompt.h"
#include "mainwindow/frmmelkoma.h"
#include "record/mdlmelko.h"
#include "record/testfile.h"

#include <QFileInfo>

namespace {
FrmMelkoMa *window = nullptr;
QString openAnswer;
}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    FuzzInitGui(true);
    // The program folder: an empty folder of this process, so that the
    // window starts with no history lists.
    const QString marker = FuzzWriteInput(QStringLiteral("program"), nullptr, 0);
    MelkoState &m = MdlMelko();
    m.ProgramFolder = QFileInfo(marker).path() + QLatin1Char('/');
    InitSettings(m.Settings);
    m.OrganisationName = QStringLiteral("地盤調査株式会社");
    Prompt::setMessageResponder([](const Prompt::MessageRequest &) { return Prompt::Answer::Ok; });
    Prompt::setFileResponder([](const Prompt::FileRequest &r) {
        Prompt::FileAnswer a;
        a.Cancelled = r.Save;
        a.Path = r.Save ? QString() : openAnswer;
        return a;
    });
    window = new FrmMelkoMa;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    MelkoState &m = MdlMelko();
    const int rows = data[0] >> 1;
    m.Settings.MaxData = qint16(rows == 0 ? 100 : rows + 1);
    openAnswer = FuzzWriteInput((data[0] & 1) ? QStringLiteral("in.AQT") : QStringLiteral("in.CSE"), data + 1, size - 1);

    // A file that cannot be read leaves the record on screen as it was, with
    // the table size it had; a file read takes the size of the settings.
    const size_t sizeBefore = m.Record.Readings.size();
    window->TitleName.clear();
    window->OpenCommand();
    const TestRecord &r = m.Record;
    if (window->TitleName == openAnswer)
        FUZZ_CHECK(int(r.Readings.size()) == m.Settings.MaxData + 1);
    else
        FUZZ_CHECK(r.Readings.size() == sizeBefore);
    FUZZ_CHECK(r.ReadingCount >= 1 && r.ReadingCount <= r.maxData());

    window->SaveCommand();
    Prompt::clearRecorded();
    return 0;
}
