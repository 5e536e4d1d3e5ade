#pragma once
// The PDF files of a delivery: each test's data sheet, drawn on every core,
// and the results list of the delivered tests. The delivery window and the
// command line hand these to WriteDelivery.
#include <QString>

#include "delivery/delivery.h"

// The sheets in the form of `settings`; the list of the delivered tests with
// the title, options and stratum files of `setup`, as the list window prints it. `threads` 0: one worker per core.
DeliveryHooks DeliveryPdfHooks(const ListSetup &setup, const AppSettings &settings, const QString &organisation,
                               int threads = 0);
