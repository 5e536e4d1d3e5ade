// "melkreadme.txt", the usage text of the program folder: read line by line
// and shown in the usage window.
#include "support.h"

#include <QFileInfo>

#include "dialogs/frmhelp.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    FuzzInitGui(true);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString path = FuzzWriteInput(QStringLiteral("melkreadme.txt"), data, size);
    const QString folder = QFileInfo(path).path();
    const QString text = UsageText(folder);
    // Every line ends with CR LF, the last one too.
    FUZZ_CHECK(text.isEmpty() || text.endsWith(QStringLiteral("\r\n")));

    FrmHelp window(folder);
    FUZZ_CHECK(window.HelpText() == text);
    return 0;
}
