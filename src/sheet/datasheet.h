#pragma once
class QWidget;
// "データシート(&D)": opens (or brings forward) the data-sheet preview of the
// record in the main window.
void OpenDataSheet(QWidget *owner);
