/*
 * Checks the CP932 codec in both directions against fixed bytes and texts. DecodeCp932 puts U+FFFD
 * where bytes have no character; EncodeCp932 writes a substitute or a question mark and can report
 * the characters that would not come back unchanged. The two tables of cases belong together:
 * several byte pairs may decode to one character, but encoding has to choose one of them.
 */
#include <QtTest>
#include "record/cp932.h"

// The test files travel between Linux and Windows: the codec of each system
// must read and write them alike, byte for byte, also where the systems'
// own tables disagree (the cases below are those places and their
// neighbours).
class TstCp932 : public QObject {
    Q_OBJECT
private slots:
    void decodesAlikeEverywhere_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        const QString bad(QChar(0xFFFD));
        // The z ends the hexadecimal escape, since it is no hex digit; a letter from a to f there
        // would be read as part of the byte.
        QTest::newRow("80 alone") << QByteArray("a\x80z") << "a" + bad + "z";
        QTest::newRow("A0, FD-FF") << QByteArray("\xa0\xfd\xfe\xff") << bad + bad + bad + bad;
        QTest::newRow("lead byte at the end") << QByteArray("ab\x81") << "ab" + bad;
        // A space cannot be a trail byte, so only the lead byte is replaced and the space is
        // decoded by itself. The unassigned pair below keeps its second byte in the same way, as
        // @.
        QTest::newRow("trail not a trail") << QByteArray("\x81\x20x") << bad + " x";
        QTest::newRow("unassigned pair") << QByteArray("\x85\x40") << bad + "@";
        QTest::newRow("NEC row 13") << QByteArray("\x87\x67\x87\x40") << QStringLiteral("㍑①");
        // Three pairs stand for one character, so decoding and encoding again does not always give
        // the same bytes back.
        QTest::newRow("NEC and IBM twins") << QByteArray("\xfa\x5b\x87\x9a\x81\xe6") << QStringLiteral("∵∵∵");
        QTest::newRow("wave dash, minus") << QByteArray("\x81\x60\x81\x7c\x81\x5c") << QStringLiteral("～－―");
        QTest::newRow("half-width kana") << QByteArray("\xb1\xdf") << QStringLiteral("ｱﾟ");
        QTest::newRow("backslash, tilde") << QByteArray("\\~") << QStringLiteral("\\~");
        QTest::newRow("user area") << QByteArray("\xf0\x40") << QString(QChar(0xE000));
        QTest::newRow("IBM kanji") << QByteArray("\xfb\xfc") << QStringLiteral("髙");
        // The length is given because the last byte is a NUL, which would otherwise end the
        // string.
        QTest::newRow("control bytes") << QByteArray("\x1a\x1c\x7f\0", 4) << QString::fromLatin1("\x1a\x1c\x7f\0", 4);
    }
    void decodesAlikeEverywhere()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QCOMPARE(DecodeCp932(bytes), text);
    }

    void encodesAlikeEverywhere_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("lost");
        // The yen sign is written as the backslash byte, which decodes to a backslash. It counts
        // as lost although no question mark appears.
        QTest::newRow("yen, overline") << QStringLiteral("¥‾") << QByteArray("\\~") << QStringLiteral("¥‾");
        QTest::newRow("cent, pound, not") << QStringLiteral("¢£¬") << QByteArray("\x81\x91\x81\x92\x81\xca")
                                          << QStringLiteral("¢£¬");
        QTest::newRow("dash, bars, minus, wave") << QStringLiteral("—‖−〜")
                                                 << QByteArray("\x81\x5c\x81\x61\x81\x7c\x81\x60")
                                                 << QStringLiteral("—‖−〜");
        QTest::newRow("C1 and private bytes") << QString(QChar(0x80)) + QChar(0xF8F0) + QChar(0xF8F3)
                                              << QByteArray("???") << QString(QChar(0x80)) + QChar(0xF8F0) + QChar(0xF8F3);
        QTest::newRow("accents, euro") << QStringLiteral("é€") << QByteArray("??") << QStringLiteral("é€");
        // A character made of two UTF-16 units gives one question mark, not two, and is reported
        // whole. Half a pair, in the next case, gives one as well.
        QTest::newRow("beyond the first plane") << QStringLiteral("a😀𠮷") << QByteArray("a??")
                                                << QStringLiteral("😀𠮷");
        QTest::newRow("half a pair") << QString(QChar(0xD800)) + "a" + QChar(0xDC00) << QByteArray("?a?")
                                     << QString(QChar(0xD800)) + QChar(0xDC00);
        // Of its three pairs, the because sign takes 81 E6 and not 87 9A or FA 5B. It still counts
        // as kept, since each of them decodes to the same character.
        QTest::newRow("twins take NEC row 13") << QStringLiteral("∵①㍑") << QByteArray("\x81\xe6\x87\x40\x87\x67")
                                              << QString();
        QTest::newRow("full-width forms") << QStringLiteral("～－￢") << QByteArray("\x81\x60\x81\x7c\x81\xca")
                                          << QString();
        QTest::newRow("kana, user area, IBM kanji") << QStringLiteral("ｱ") + QChar(0xE000) + QStringLiteral("髙")
                                                    << QByteArray("\xb1\xf0\x40\xfb\xfc") << QString();
    }
    void encodesAlikeEverywhere()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, lost);
        QString gotLost;
        QCOMPARE(EncodeCp932(text, &gotLost), bytes);
        QCOMPARE(gotLost, lost);
        // The list of lost characters is optional, and leaving it out must not change the bytes.
        QCOMPARE(EncodeCp932(text), bytes);
    }
};

QTEST_GUILESS_MAIN(TstCp932)
#include "tst_cp932.moc"
