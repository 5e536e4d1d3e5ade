/*
 * Gives a preview button's caption, or empty text outside 0 to 4.
 */
#include "previewcaptions.h"

QString PreviewCaptions(int index)
{
    static const char16_t *c[] = {u"前ページ(&B)", u"次ページ(&N)", u"表示頁印刷(&P)", u"全頁印刷(&A)", u"閉じる(&C)"};
    return (index >= 0 && index < 5) ? QString::fromUtf16(c[index]) : QString();
}
