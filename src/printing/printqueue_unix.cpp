/*
 * Asks CUPS whether a queue takes jobs, and whether this thread's last CUPS request failed.
 */
#include "printqueue.h"

#include <cups/cups.h>

namespace {
QByteArray queueName(const QString &printerName)
{
    return printerName.section(QLatin1Char('/'), 0, 0).toLocal8Bit();
}
}  // namespace

QueueState PrintQueueState(const QString &printerName)
{
    const QByteArray name = queueName(printerName);
    if (name.isEmpty())
        return QueueState::Missing;
    cups_dest_t *dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, name.constData(), nullptr);
    if (!dest)
        return QueueState::Missing;
    const char *accepting = cupsGetOption("printer-is-accepting-jobs", dest->num_options, dest->options);
    // A destination that does not report this option counts as accepting; only the text "false"
    // means refusal.
    const bool refuses = accepting && qstrcmp(accepting, "false") == 0;
    cupsFreeDests(1, dest);
    return refuses ? QueueState::Rejecting : QueueState::Accepting;
}

bool PrintSystemRefusedLastRequest()
{
    // IPP numbers its success statuses up to this one, so a greater value is an error.
    return cupsLastError() > IPP_STATUS_OK_EVENTS_COMPLETE;
}
