#include "versioninfo.h"

// A Linux program file has no version information: the about window shows
// the build's own values.
bool ReadProgramFileVersion(ProgramVersion &)
{
    return false;
}
