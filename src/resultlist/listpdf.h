#pragma once
// The results list as a PDF file: all list pages in one document, drawn by
// the routine that previews and prints them, laid out as on paper. Needs no
// window (the delivery folder and the command line write it too).
#include <QByteArray>
#include <QString>

#include "record/textfile.h"

struct ListSetup;
struct ListTable;

// Every page of the compiled list (an empty list: its one empty page).
// Empty, with the reason in `error`, when the document could not be made.
QByteArray ListPdfBytes(const ListSetup &setup, const ListTable &table, const QString &organisation,
                        QString *error = nullptr);

// The same, written to `path` atomically.
bool WriteListPdf(const ListSetup &setup, const ListTable &table, const QString &organisation,
                  const QString &path, FileError *err = nullptr);

// The list file proposed for a set-up: "TESTLIST.PDF" in the first series' folder.
QString ListPdfPathFor(const ListSetup &setup);
