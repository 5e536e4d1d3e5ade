#pragma once
class QWidget;

// "XMLファイル作成(&X)": asks where to write the exchange file of the record in
// the main window and writes it from MdlMelko().Exchange. Returns true when a
// file was written; a cancelled dialog ends silently, a failed write is shown.
bool MakeExchangeXml(QWidget *parent);
