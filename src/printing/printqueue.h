#pragma once
// What the print system says about a queue and its jobs. Qt hands a job to
// the scheduler and forgets it: a queue that refuses jobs, one removed while
// the program runs, or a scheduler that has stopped all print nothing and
// tell nothing. These questions let the printer canvas tell the user.
#include <QString>

enum class QueueState {
    Accepting,  // the queue is there and takes jobs
    Rejecting,  // the queue is there but refuses jobs (cupsreject)
    Missing     // no such queue, or no scheduler to ask
};

// `printerName` as Qt names it; an instance ("PDF/draft") is its queue's.
QueueState PrintQueueState(const QString &printerName);

// Whether the print system refused the last request this thread made of
// it: after Qt has handed a job over, whether the job was refused. Qt goes
// through the same libcups, which keeps the status per thread.
bool PrintSystemRefusedLastRequest();
