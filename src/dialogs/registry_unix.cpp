#include "registry.h"

bool ReadSystemRegistryValue(RegistryRoot, const QString &, const QString &, quint32 *, QByteArray *)
{
    // No registry here: every key is missing, so the about window says that
    // system information is not available.
    return false;
}
