#pragma once
// The data sheet as a PDF file: every page of a test's sheet in one
// document, drawn by the same routine that previews and prints it. Needs no
// window: the preview, the main window, the delivery folder and the command
// line all write through here, and sheets may be written on several threads
// at once (each call draws on a document of its own).
#include <QByteArray>
#include <QString>

#include "record/textfile.h"

struct TestRecord;
struct AppSettings;

// The PDF's title: the sheet's title in the form, then the point name.
QString SheetPdfTitle(const TestRecord &rec, qint16 form);

// The PDF file proposed for a test file: its name with ".PDF" (a test not
// yet saved: empty).
QString SheetPdfPathFor(const QString &testFilePath);

// All pages of the sheet of `rec` in `form` (0 the 2003 form, 1 the 1995
// form), evaluated afresh on a copy: `rec` is not touched. Empty, with the
// reason in `error`, when the document could not be made.
QByteArray SheetPdfBytes(const TestRecord &rec, const AppSettings &settings, qint16 form,
                         const QString &organisation, QString *error = nullptr);

// The same, written to `path` atomically: a failed write leaves the file
// that was there as it was.
bool WriteSheetPdf(const TestRecord &rec, const AppSettings &settings, qint16 form,
                   const QString &organisation, const QString &path, FileError *err = nullptr);
