#include "printqueue.h"

#include <windows.h>
#include <winspool.h>
#include <vector>

// The Windows spooler. Qt's print engine, like its CUPS one, ends a job
// without looking whether the spooler took it.

QueueState PrintQueueState(const QString &printerName)
{
    if (printerName.isEmpty())
        return QueueState::Missing;
    std::wstring name = printerName.toStdWString();
    HANDLE printer = nullptr;
    if (!OpenPrinterW(name.data(), &printer, nullptr))
        return QueueState::Missing;
    DWORD needed = 0;
    GetPrinterW(printer, 2, nullptr, 0, &needed);
    QueueState state = QueueState::Missing;
    if (needed > 0) {
        std::vector<BYTE> buffer(needed);
        if (GetPrinterW(printer, 2, buffer.data(), needed, &needed)) {
            const auto *info = reinterpret_cast<const PRINTER_INFO_2W *>(buffer.data());
            // A printer being removed takes no more jobs; a paused or
            // offline one still queues them.
            state = (info->Status & PRINTER_STATUS_PENDING_DELETION) ? QueueState::Rejecting : QueueState::Accepting;
        }
    }
    ClosePrinter(printer);
    // The job that follows leaves its own status.
    SetLastError(ERROR_SUCCESS);
    return state;
}

bool PrintSystemRefusedLastRequest()
{
    // The spooler's answer to the page and the end of the job, as the
    // thread's last error (cleared by the queue check just before).
    switch (GetLastError()) {
    case ERROR_PRINT_CANCELLED:
    case ERROR_PRINTQ_FULL:
    case ERROR_NO_SPOOL_SPACE:
    case ERROR_PRINTER_DELETED:
    case ERROR_INVALID_PRINTER_NAME:
    case ERROR_SPL_NO_STARTDOC:
    case ERROR_SPOOL_FILE_NOT_FOUND:
    case ERROR_PRINTER_NOT_FOUND:
        return true;
    default:
        return false;
    }
}
