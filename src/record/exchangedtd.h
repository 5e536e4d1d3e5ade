#pragma once
// The document type the exchange files name, "B1314_02.DTD": delivered
// beside them, so that a validating reader finds it where the files say.
// It describes exactly the documents BuildExchangeDocument lays out.
#include <QByteArray>
#include <QString>
#include <QStringList>

QString ExchangeDtdName();  // "B1314_02.DTD"
QStringList ExchangeDtdLines();
QByteArray ExchangeDtdBytes();  // code page 932, CR LF after every line
