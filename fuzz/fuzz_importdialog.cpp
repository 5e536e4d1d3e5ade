// The import window on a logger file: it opens on any bytes, finds what it
// can, shows its preview, and takes the setting changes of the user (here
// chosen by the first byte: another encoding, separator, head line count,
// time column and kind, thinning) without hanging or crashing; what OK
// would take is in order and within the table.
#include "support.h"

#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>

#include "mainwindow/loggerimportdialog.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    FuzzInitGui(true);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 2)
        return 0;
    const uint8_t a = data[0], b = data[1];
    const QByteArray bytes(reinterpret_cast<const char *>(data + 2), int(size - 2));
    const AppSettings settings = FuzzDefaultSettings();
    TestRecord rec = FuzzSampleRecord(settings);
    LoggerImportDialog dlg(QStringLiteral("LOGGER.CSV"), bytes, rec, settings);
    dlg.FinishReading();

    const auto check = [&] {
        const TestRecord &p = dlg.PreviewRecord();
        FUZZ_CHECK(p.ReadingCount >= 1 && p.ReadingCount <= p.maxData());
        for (int i = 2; i <= p.ReadingCount; ++i)
            FUZZ_CHECK(p.Readings[size_t(i)].ElapsedTime > p.Readings[size_t(i - 1)].ElapsedTime);
    };
    check();
    switch (a & 7) {
    case 0: dlg.CmbEncoding->setCurrentIndex(b % dlg.CmbEncoding->count()); break;
    case 1: dlg.CmbSeparator->setCurrentIndex(b % 3); break;
    case 2: dlg.SpnHeader->setValue(b % 8); break;
    case 3: dlg.CmbTimeCol->setCurrentIndex(b % qMax(1, dlg.CmbTimeCol->count())); break;
    case 4: dlg.CmbTimeKind->setCurrentIndex(b % 3); break;
    case 5: dlg.SpnSeconds->setValue(1 + b * 1000); break;
    case 6: dlg.SpnEvery->setValue(2 + b); break;
    case 7: dlg.CmbQCol->setCurrentIndex(b % qMax(1, dlg.CmbQCol->count())); dlg.TxbPipeTop->setText(QString::number(b)); break;
    }
    check();
    return 0;
}
