#pragma once
// What the program says about itself: the one place for its title, version
// numbers and the texts of the about window. The numbers come from the build.
#include <QString>

struct ProgramVersion {
    int Major = 0;
    int Minor = 0;
    int Revision = 0;
    QString ProductName;
    QString FileDescription;
    QString CompanyName;
    QString Copyright;
};

// "Melkova": the text in front of "の使用方法" and "のﾊﾞｰｼﾞｮﾝ情報".
QString ProgramTitle();
const ProgramVersion &ProgramVersionInfo();

// Overwrites `version` with what the version information of the running
// program file says, where the platform has such information and the file
// carries it (Windows); false and `version` unchanged otherwise.
bool ReadProgramFileVersion(ProgramVersion &version);

// "ﾊﾞｰｼﾞｮﾝ 1.0.0015": major, minor and the revision with four digits.
QString VersionLabelText(const ProgramVersion &version);
