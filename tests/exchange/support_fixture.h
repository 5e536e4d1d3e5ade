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

// The bytes as a reader that honours the declared Shift_JIS decodes them
// (iconv "SHIFT_JIS", which holds JIS X 0208 and no code page 932 extension).
// Returns false at the first byte sequence outside that set.
bool DecodeDeclaredShiftJis(const QByteArray &bytes, QString *text = nullptr);

// Runs libxml2's "xmllint --noout" on the files as they lie on disk; returns
// its complaints, "" when every file parses. `found` tells whether xmllint
// is installed at all.
QString XmllintComplaints(const QStringList &files, bool *found = nullptr);
