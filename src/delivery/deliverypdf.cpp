#include "deliverypdf.h"

#include "resultlist/listpdf.h"
#include "sheet/sheetpdf.h"

DeliveryHooks DeliveryPdfHooks(const ListSetup &setup, const AppSettings &settings, const QString &organisation,
                               int threads)
{
    DeliveryHooks hooks;
    hooks.Threads = threads;
    hooks.SheetPdfBytes = [settings, organisation](const TestRecord &rec, QString *error) {
        return SheetPdfBytes(rec, settings, settings.SheetVersion, organisation, error);
    };
    hooks.ListPdfBytes = [setup, settings, organisation](const DeliveryPlan &plan, QString *error) {
        // The tests as the delivery read them: the list holds exactly the
        // delivered tests, and needs no second reading of their files.
        return ListPdfBytes(setup, DeliveryListTable(plan, setup, settings), organisation, error);
    };
    return hooks;
}
