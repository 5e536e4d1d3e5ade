#pragma once
// Number patterns and number parsing used by every entry field, file and page.
#include <QString>

// Formats `value` through a picture pattern: "0", "0.0" … "0.00000000"
// (fixed decimals, halves rounded away from zero), "0.00E+0", "0.0E-0",
// "0E-00", "0.00E-00" (exponent forms: "E+" always signs the exponent,
// "E-" only a negative one; at least as many exponent digits as shown).
QString FormatNumber(double value, const QString &pattern);
// A single-precision value rounds as the shortest decimal that reads back to
// it: 2.675f gives "2.68" through "0.00", as the user typed it.
QString FormatNumber(float value, const QString &pattern);
inline QString FormatNumber(int value, const QString &pattern) { return FormatNumber(double(value), pattern); }

// A stored single as a readings box shows it: through a fixed pattern
// ("0.0", "0.000"), with as many more decimals as the value needs to read
// back as itself. A flow of 0.36 shows "0.36" where "0.0" alone gives "0.4",
// one second in minutes "0.016666668", 12.5 "12.5" and 30000000 "30000000.0":
// the box never shows a number other than the one it holds.
QString ExactNumberText(float value, const QString &pattern);

// The decimal a user typed for a single-precision number, as a double:
// 0.01f is 0.0099999998 in binary, but stands for 0.01; 1.235E-5f for
// 1.235E-5, not its binary neighbour 1.2349999E-5.
double TypedDecimal(float value);

// As an entry field rewrites its text on leaving: a text that is a number
// (full-width number characters folded) is formatted through the pattern,
// any other text passes unchanged.
QString FormatText(const QString &text, const QString &pattern);

// A Japanese input method in its full-width mode types "－２．５" or
// "１．５Ｅ－３" for a number: the full-width digits "０"–"９", signs "＋" "－",
// point "．" and exponent letters "Ｅ" "ｅ" become their ASCII forms, as does
// the minus sign "−" (U+2212) that some input methods give for the same key.
// Nothing else is folded: "ー" is the kana length mark and "，" no decimal
// point here, so a text with them is no number and the user sees it.
QString HalfWidthNumberText(const QString &text);

// The number an entry box stores from what the user typed: the leading
// number of the text after folding (0 when there is none).
double BoxNumber(const QString &text);

// What a number box shows once the user has left it: the value it stores,
// through its pattern, never a text that reads as something else ("12abc"
// stored as 12 shows "12.00", letters stored as 0 show "0.00"). An empty
// box stays empty.
QString StoredNumberText(const QString &typed, float stored, const QString &pattern);
QString StoredNumberText(const QString &typed, double stored, const QString &pattern);

// Every number the program keeps is single precision. A number whose value
// lies beyond it (above 3.4028235E+38 in size, "1e39", "1E+400") is no number
// anywhere: a box stores 0 for it, as it does for "abc", and a file that
// holds one where a number belongs does not read.

// True when the whole text (surrounding blanks allowed) reads as a number.
bool IsNumericText(const QString &text);
// The same without a copy of the text; *value (when given) receives the
// number, rounded to the nearest double.
bool NumericValue(QStringView text, double *value);

// The number at the start of a text, 0 when the text starts with no number
// ("12abc" → 12, "abc" → 0, " -1.5e2x" → -150, ".066" → 0.066, "1e39" → 0).
double LeadingNumber(const QString &text);
// The number at the very start of text, read in place: its length, or 0 when
// the text starts with no number or with one beyond single precision.
qsizetype NumberAtStart(QStringView text, double *value);

// Rounds to a whole number, halves to the even neighbour (2.5 → 2, 3.5 → 4).
long long RoundHalfEven(double value);

// Rounds half away from zero to `decimals` places, as the patterns do.
double RoundHalfAway(double value, int decimals);
