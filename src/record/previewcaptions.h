#pragma once
// The buttons of the preview windows of the data sheet and of the results list.
#include <QString>

// [0..4]: "前ページ(&B)", "次ページ(&N)", "表示頁印刷(&P)", "全頁印刷(&A)", "閉じる(&C)".
QString PreviewCaptions(int index);
