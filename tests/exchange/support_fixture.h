#pragma once
// A small realistic test (three readings, litres per minute) and the exchange
// items typed for it, plus a reader that checks a written document as XML.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include "record/exchangeinfo.h"
#include "record/settings.h"
#include "record/testrecord.h"

TestRecord FixtureRecord();
ExchangeInfo FixtureInfo();
AppSettings FixtureSettings();

// Lines of the document between line ends, from the bytes of a file.
QStringList DocumentLinesOf(const QByteArray &bytes);

// Parses the document; returns the parser's complaint, or "" when the file is
// well-formed. `texts` receives the text of every leaf element by name, in order.
struct ParsedLeaf {
    QString Name;
    QString Text;
};
QString ParseExchangeDocument(const QByteArray &bytes, QList<ParsedLeaf> *leaves = nullptr);
QStringList LeafTexts(const QList<ParsedLeaf> &leaves, const QString &name);
