#pragma once
// Every text file the program reads or writes is code page 932. One codec
// serves them all: iconv's "CP932" (plain SHIFT_JIS cannot hold "㍑").
#include <QByteArray>
#include <QString>

// Bytes that are not valid CP932 become U+FFFD; decoding always ends.
QString DecodeCp932(const QByteArray &bytes);

// Characters CP932 cannot hold become '?'. When `lost` is given it receives
// those characters (empty when the text was encoded completely).
QByteArray EncodeCp932(const QString &text, QString *lost = nullptr);

bool CanEncodeCp932(const QString &text);
