#include "cp932.h"
#include "cp932_codec.h"

#include <QHash>
#include <QSet>
#include <mutex>

namespace {

// The characters already named in `lost`, so that each is named once
// however often it comes.
using LostSet = QSet<QString>;

void noteLost(QString *lost, LostSet &seen, const QString &ch)
{
    if (!seen.contains(ch)) {
        seen.insert(ch);
        *lost += ch;
    }
}

QByteArray encodeNoting(const QString &text, QString *lost, LostSet &seen)
{
    if (lost)
        lost->clear();
    seen.clear();
    if (!lost)
        return EncodeCp932Bytes(text, nullptr);
    return EncodeCp932Bytes(text, [&](const QString &ch) { noteLost(lost, seen, ch); });
}

// Whether one character reads back as itself once written; remembered, as
// the same few characters come again and again.
bool readsBackAsItself(const QString &ch)
{
    static std::mutex lock;
    static QHash<QString, bool> known;
    {
        std::lock_guard<std::mutex> guard(lock);
        const auto it = known.constFind(ch);
        if (it != known.constEnd())
            return it.value();
    }
    const bool same = DecodeCp932(EncodeCp932Bytes(ch, nullptr)) == ch;
    std::lock_guard<std::mutex> guard(lock);
    known.insert(ch, same);
    return same;
}

}  // namespace

QByteArray EncodeCp932(const QString &text, QString *lost)
{
    LostSet seen;
    QByteArray out = encodeNoting(text, lost, seen);
    if (!lost || DecodeCp932(out) == text)
        return out;
    // A few characters are folded onto others ("¥" onto "\", "‾" onto "~"):
    // written, but read back as something else. They count as lost too.
    for (int i = 0; i < text.size();) {
        const int len =
            (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) ? 2 : 1;
        const QString ch = text.mid(i, len);
        i += len;
        // ASCII reads back as itself; only the others need a look.
        if (ch.at(0).unicode() < 0x80 || seen.contains(ch))
            continue;
        if (!readsBackAsItself(ch))
            noteLost(lost, seen, ch);
    }
    return out;
}

bool CanEncodeCp932(const QString &text)
{
    QString lost;
    EncodeCp932(text, &lost);
    return lost.isEmpty();
}
