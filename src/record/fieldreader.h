#pragma once
// Reads the comma-separated fields of the data files. Fields run across line
// ends; a quoted text ends at its closing quote and may hold commas and line
// breaks. A field ends at a comma or at a line end outside quotes.
#include <QString>
#include <QStringView>

class FieldReader {
public:
    explicit FieldReader(const QString &text);

    bool atEnd() const;               // no field left (only blanks and line ends remain)
    bool readText(QString *out);      // the next field as text (quotes removed)
    bool readSingle(float *out);      // the next field as a number; false if it is not one
    bool readInteger(qint16 *out);    // the next field as a 16-bit integer (rounded half even)
    bool skip(int count = 1);

private:
    // The next field in place: a view into the text, valid as long as the reader.
    bool nextRaw(QStringView *out, bool *quoted);
    // Steps past the comma or line end (CR LF as one) that ends a field.
    void passSeparator();
    QString m_text;
    qsizetype m_pos = 0;
};
