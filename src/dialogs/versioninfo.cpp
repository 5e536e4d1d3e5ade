/*
 * Gives the program its title, its version record and the label made from the version numbers. The
 * record starts from the build's values, and the platform's ReadProgramFileVersion may then
 * replace them.
 */
#include "versioninfo.h"
#include "versiontexts.h"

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
    // The lambda runs once, on the first call; later calls return the same object, so the
    // reference stays valid and the program file is read a single time.
    static const ProgramVersion info = [] {
        ProgramVersion v;
        v.Major = MELKO_VERSION_MAJOR;
        v.Minor = MELKO_VERSION_MINOR;
        v.Revision = MELKO_VERSION_PATCH;
        v.ProductName = QString::fromUtf8(MELKO_PRODUCT_NAME);
        v.FileDescription = QString::fromUtf8(MELKO_FILE_DESCRIPTION);
        v.CompanyName = QString::fromUtf8(MELKO_COMPANY_NAME);
        v.Copyright = QString::fromUtf8(MELKO_COPYRIGHT);
        // Where the program file carries version information, its values.
        ReadProgramFileVersion(v);
        return v;
    }();
    return info;
}

QString VersionLabelText(const ProgramVersion &version)
{
    return QStringLiteral("ﾊﾞｰｼﾞｮﾝ ") + QString::number(version.Major) + QLatin1Char('.')
           + QString::number(version.Minor) + QLatin1Char('.')
           + FormatNumber(version.Revision, QStringLiteral("0000"));
}
