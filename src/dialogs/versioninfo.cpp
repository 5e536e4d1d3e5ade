/*
 * Supplies the program's title, version numbers and descriptive texts from fixed strings and build
 * macros, and formats the version for display.
 */
#include "versioninfo.h"

#include "record/numfmt.h"

#ifndef MELKO_VERSION_MAJOR
#error "the build defines MELKO_VERSION_MAJOR, MELKO_VERSION_MINOR and MELKO_VERSION_PATCH"
#endif

QString ProgramTitle()
{
    return QStringLiteral("Melkova");
}

const ProgramVersion &ProgramVersionInfo()
{
    // Filled once, on the first call, and kept until the program ends, so callers may hold on to
    // the returned reference.
    static const ProgramVersion info = [] {
        ProgramVersion v;
        v.Major = MELKO_VERSION_MAJOR;
        v.Minor = MELKO_VERSION_MINOR;
        v.Revision = MELKO_VERSION_PATCH;
        v.ProductName = QStringLiteral("Melkova 透水試験（定常法）");
        v.FileDescription = QStringLiteral("単孔を利用した透水試験（定常法）JGS 1314 のデータ整理・"
                                           "データシート印刷・一覧表・電子納品用データ交換ファイル作成プログラム");
        v.CompanyName = QStringLiteral("Melkova 開発グループ");
        v.Copyright = QStringLiteral("Copyright (C) 2003-2024 Melkova 開発グループ");
        return v;
    }();
    return info;
}

// Only the revision is padded: major 2, minor 3 and revision 7 end in "2.3.0007".
QString VersionLabelText(const ProgramVersion &version)
{
    return QStringLiteral("ﾊﾞｰｼﾞｮﾝ ") + QString::number(version.Major) + QLatin1Char('.')
           + QString::number(version.Minor) + QLatin1Char('.')
           + FormatNumber(version.Revision, QStringLiteral("0000"));
}
