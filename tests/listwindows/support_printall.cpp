/*
 * Starts the print and keeps the event loop turning until its callback reports, up to 20 seconds.
 */
#include "support_printall.h"

#include <QTest>

#include "listwindows/resultlist.h"

bool PrintAllAndWait(ResultList *w)
{
    bool ended = false, printed = false;
    if (!w->PrintAllPages([&](bool ok) { ended = true; printed = ok; }))
        return false;
    return QTest::qWaitFor([&] { return ended; }, 20000) && printed;
}
