#pragma once
// The converter under DecodeCp932 and EncodeCp932, one per platform:
// iconv's "CP932" (cp932_unix.cpp) and the system's code page 932
// (cp932_win.cpp). Both sides give the same text and the same bytes for
// every input: the files travel between the two.
#include <QByteArray>
#include <QString>
#include <functional>

// Each character (a whole surrogate pair counts as one) that CP932 cannot
// hold becomes one '?', and `lost`, when set, is called with it.
QByteArray EncodeCp932Bytes(const QString &text, const std::function<void(const QString &)> &lost);
