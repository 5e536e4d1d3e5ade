#include "deliverypdf.h"

#include <QDate>

#include "resultlist/listpdf.h"
#include "record/newrecord.h"
#include "record/stratum.h"
#include "sheet/sheetpdf.h"

DeliveryHooks DeliveryPdfHooks(const ListSetup &setup, const AppSettings &settings, const QString &organisation,
                               int threads)
{
    DeliveryHooks hooks;
    hooks.Threads = threads;
    hooks.SheetPdfBytes = [settings, organisation](const TestRecord &rec, QString *error) {
        return SheetPdfBytes(rec, settings, settings.SheetVersion, organisation, error);
    };
    hooks.ListPdfBytes = [setup, settings, organisation](const DeliveryPlan &, QString *error) {
        // Records of its own: the main window's test stays as it is.
        ListSetup own = setup;
        ListTable table;
        TestRecord rec;
        ResetForNewRecord(rec, settings.MaxData, QDate::currentDate());
        StratumTable stratum;
        CompileList(own, table, rec, stratum, settings, 0);
        return ListPdfBytes(own, table, organisation, error);
    };
    return hooks;
}
