#include "papercodes.h"

#include <QPageLayout>
#include <QPrintEngine>
#include <QPrinter>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLibrary>
#include <QRegularExpression>

namespace {

const char *const SizeNames[16] = {
    "その他(不明)",
    "レター、8 1/2 x 11 inch",
    "レター スモール、8 1/2 x 11 inch",
    "タブロイド、11 x 17 inch",
    "レジャー、17 x 11 inch",
    "リーガル、8 1/2 x 14 inch",
    "ステートメント、5 1/2 x 8 1/2 inch",
    "エグゼクティブ、7 1/2 x 10 1/2 inch",
    "A3、297 x 420 mm",
    "A4、210 x 297 mm",
    "A4 Small、210 x 297 mm",
    "A5、148 x 210 mm",
    "B4、250 x 354 mm",
    "B5、182 x 257 mm",
    "フォリオ、8 1/2 x 13 inch",
    "クォート、215 x 275 mm",
};

// Codes 12 and 13 have no name and no input slot.
const char *const SourceNames[15] = {
    "その他(不明)", "上部トレイ", "下部トレイ", "中央トレイ", "手差し", "封筒フィーダ",
    "封筒、手差し可", "自動(既定値)", "トラクタフィーダ", "小型フィーダ", "大型トレイ",
    "大容量フィーダ", nullptr, nullptr, "カセットカートリッジ",
};

// The standard input slot keywords of printer descriptions, by source code.
const char *const SlotKeywords[15] = {
    nullptr, "Upper", "Lower", "Middle", "Manual", "Envelope", "EnvManual", "Auto",
    "Tractor", "SmallFormat", "LargeFormat", "LargeCapacity", nullptr, nullptr, "Cassette",
};

// Qt's CUPS engine takes extra job options as a list of name/value pairs
// under this engine property (the value Qt's own print dialog uses).
const QPrintEngine::PrintEnginePropertyKey CupsOptionsKey = QPrintEngine::PrintEnginePropertyKey(0xfe00);
const QString InputSlotOption = QStringLiteral("InputSlot");

QStringList cupsOptions(const QPrinter &printer)
{
    return printer.printEngine()->property(CupsOptionsKey).toStringList();
}

QString currentSlot(const QPrinter &printer)
{
    const QStringList opts = cupsOptions(printer);
    for (int i = 0; i + 1 < opts.size(); i += 2)
        if (opts[i] == InputSlotOption)
            return opts[i + 1];
    return QString();
}

void setSlotOption(QPrinter &printer, const QString &keyword)
{
    QStringList opts = cupsOptions(printer);
    QStringList out;
    for (int i = 0; i + 1 < opts.size(); i += 2)
        if (opts[i] != InputSlotOption)
            out << opts[i] << opts[i + 1];
    if (!keyword.isEmpty())
        out << InputSlotOption << keyword;
    printer.printEngine()->setProperty(CupsOptionsKey, out);
}

QPrinter::PaperSource qtSource(int code)
{
    if (code == 14)
        return QPrinter::Cassette;
    if (code >= 1 && code <= 11)
        return QPrinter::PaperSource(code - 1);  // Upper is Qt's OnlyOne
    return QPrinter::Auto;
}

}  // namespace

QString PaperSizeName(int code)
{
    return QString::fromUtf8(SizeNames[ShownPaperSizeCode(code)]);
}

QString PaperSourceName(int code)
{
    return QString::fromUtf8(SourceNames[ShownPaperSourceCode(code)]);
}

QList<int> PaperSizeListCodes()
{
    QList<int> codes;
    for (int c = 1; c <= 15; ++c)
        codes << c;
    codes << 0;
    return codes;
}

QList<int> PaperSourceListCodes()
{
    QList<int> codes;
    for (int c = 1; c <= 11; ++c)
        codes << c;
    codes << 14 << 0;
    return codes;
}

int ShownPaperSizeCode(int code)
{
    return (code >= 0 && code <= 15) ? code : PaperSizeUnknown;
}

int ShownPaperSourceCode(int code)
{
    return (code >= 0 && code <= 14 && SourceNames[code]) ? code : PaperSourceUnknown;
}

QPageSize PageSizeForCode(int code)
{
    switch (code) {
    case 2: return QPageSize(QPageSize::LetterSmall);
    case 10: return QPageSize(QPageSize::A4Small);
    case 12: return QPageSize(QPageSize::JisB4);
    case 13: return QPageSize(QPageSize::JisB5);
    case 14: return QPageSize(QPageSize::FanFoldGermanLegal);  // 8 1/2 x 13 inch
    default: break;
    }
    if (code < 1 || code > 15)
        return QPageSize();
    return QPageSize(QPageSize::id(code));
}

int PaperSizeCode(const QPageSize &size)
{
    if (!size.isValid())
        return PaperSizeCustom;
    for (int c = 1; c <= 15; ++c)
        if (PageSizeForCode(c).id() == size.id() && size.id() != QPageSize::Custom)
            return c;
    // A printer's own name for a standard sheet ("B5 (JIS)", "Letter") is
    // matched by its dimensions.
    for (int c = 1; c <= 15; ++c)
        if (PageSizeForCode(c).isEquivalentTo(size))
            return c;
    const int windowsCode = size.windowsId();
    return windowsCode > 0 ? windowsCode : PaperSizeCustom;
}

QString InputSlotKeyword(int code)
{
    if (code < 0 || code > 14 || !SlotKeywords[code])
        return QString();
    return QString::fromLatin1(SlotKeywords[code]);
}

int PaperSourceCodeForSlot(const QString &keyword)
{
    for (int c = 1; c <= 14; ++c)
        if (SlotKeywords[c] && keyword.compare(QLatin1String(SlotKeywords[c]), Qt::CaseInsensitive) == 0)
            return c;
    return PaperSourceUnknown;
}

PrinterSlots SlotsFromDescription(const QStringList &ppdLines)
{
    // "*DefaultInputSlot: Lower" and one "*InputSlot Upper/Upper Tray: …"
    // line per slot, in the printer description.
    PrinterSlots result;
    QList<int> codes;
    QString defaultSlot;
    for (const QString &raw : ppdLines) {
        const QString line = raw.trimmed();
        if (line.startsWith(QLatin1String("*DefaultInputSlot:"))) {
            defaultSlot = line.mid(18).trimmed();
        } else if (line.startsWith(QLatin1String("*InputSlot "))) {
            QString keyword = line.mid(11);
            keyword = keyword.left(keyword.indexOf(QRegularExpression(QStringLiteral("[/:]")))).trimmed();
            const int code = PaperSourceCodeForSlot(keyword);
            if (code != PaperSourceUnknown && !codes.contains(code))
                codes << code;
        }
    }
    if (codes.isEmpty())
        return result;  // only the automatic feed
    result.Codes = codes;
    result.DefaultCode = PaperSourceCodeForSlot(defaultSlot);
    return result;
}

PrinterSlots QueryPrinterSlots(const QString &printerName)
{
    if (printerName.isEmpty())
        return PrinterSlots();
    // Qt does not tell the input slots of a printer. The print service hands
    // out the printer's description; its library is loaded when needed, so
    // the program still runs where there is none.
    using GetPpd = const char *(*)(const char *);
    static const GetPpd getPpd = reinterpret_cast<GetPpd>(QLibrary::resolve(QStringLiteral("cups"), 2, "cupsGetPPD"));
    if (!getPpd)
        return PrinterSlots();
    const char *file = getPpd(printerName.toUtf8().constData());
    if (!file)
        return PrinterSlots();
    const QString path = QString::fromLocal8Bit(file);
    QFile ppd(path);
    QStringList lines;
    if (ppd.open(QIODevice::ReadOnly))
        lines = QString::fromLatin1(ppd.readAll()).split(QLatin1Char('\n'));
    ppd.close();
    // The library leaves a temporary copy (or a link to the printer's file)
    // for the caller to remove; never remove anything else.
    if (QFileInfo(path).absolutePath().startsWith(QDir::tempPath()))
        QFile::remove(path);
    return SlotsFromDescription(lines);
}

bool SetPrinterPaperSize(QPrinter &printer, int code)
{
    const QPageSize size = PageSizeForCode(code);
    if (!size.isValid())
        return false;
    const QPageSize before = printer.pageLayout().pageSize();
    if (printer.setPageSize(size))
        return true;
    printer.setPageSize(before);
    return false;
}

bool SetPrinterPaperSource(QPrinter &printer, int code)
{
    const QString keyword = InputSlotKeyword(code);
    if (keyword.isEmpty())
        return false;
    const PrinterSlots slots_ = QueryPrinterSlots(printer.outputFormat() == QPrinter::NativeFormat
                                                      ? printer.printerName() : QString());
    if (!slots_.Codes.contains(code))
        return false;
    // The printer's own default needs no option on the job.
    setSlotOption(printer, code == slots_.DefaultCode ? QString() : keyword);
    printer.setPaperSource(qtSource(code));
    return true;
}

bool SetPrinterCopies(QPrinter &printer, int copies)
{
    if (copies < 1 || copies > 999)
        return false;
    if (copies > 1 && !printer.supportsMultipleCopies())
        return false;
    printer.setCopyCount(copies);
    return printer.copyCount() == copies;
}

bool SetPrinterOrientation(QPrinter &printer, int code)
{
    if (code != 1 && code != 2)
        return false;
    return printer.setPageOrientation(code == 2 ? QPageLayout::Landscape : QPageLayout::Portrait);
}

int PrinterPaperSizeCode(const QPrinter &printer)
{
    return PaperSizeCode(printer.pageLayout().pageSize());
}

int PrinterPaperSourceCode(const QPrinter &printer)
{
    const QString slot = currentSlot(printer);
    if (!slot.isEmpty())
        return PaperSourceCodeForSlot(slot);
    if (printer.outputFormat() != QPrinter::NativeFormat)
        return PaperSourceAuto;
    return QueryPrinterSlots(printer.printerName()).DefaultCode;
}

int PrinterOrientationCode(const QPrinter &printer)
{
    return printer.pageLayout().orientation() == QPageLayout::Landscape ? 2 : 1;
}

// Used by the printer choice when it makes another printer the program's
// printer: the slot chosen for the previous one means nothing to the next.
void ClearPrinterPaperSource(QPrinter &printer)
{
    setSlotOption(printer, QString());
    printer.setPaperSource(QPrinter::Auto);
}
