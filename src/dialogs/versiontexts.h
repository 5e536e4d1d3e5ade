#pragma once
/* What the program says of itself in its about window. The Windows build
   writes the same words into the version information of melkova.exe
   (resources/windows/melkova.rc includes this file), and the about window
   there reads them back from the program file. Plain C: the resource
   compiler reads it too. */
#define MELKO_PRODUCT_NAME "Melkova 透水試験（定常法）"
#define MELKO_FILE_DESCRIPTION "単孔を利用した透水試験（定常法）JGS 1314 のデータ整理・データシート印刷・一覧表・電子納品用データ交換ファイル作成プログラム"
#define MELKO_COMPANY_NAME "Melkova 開発グループ"
#define MELKO_COPYRIGHT "Copyright (C) 2003-2024 Melkova 開発グループ"
