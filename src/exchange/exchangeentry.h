#pragma once
class QWidget;
// "データ交換(XML)ファイル(&X)": the modal exchange information window and,
// from it, the XML exchange file of the record in the main window.
void OpenExchangeWindow(QWidget *owner);
