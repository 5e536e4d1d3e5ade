#pragma once
#include <QtGlobal>

class QWidget;
struct TestRecord;

// "ＰＤＦ保存(&F)" of the preview and the main window's File menu: every page
// of the sheet of `rec` in `form` (0 the 2003 form, 1 the 1995 form), into
// one PDF file the user chooses (proposed: the test file's name with ".PDF").
// A file that cannot be written is named with its fault.
void SaveDataSheetPdf(QWidget *owner, const TestRecord &rec, qint16 form);
