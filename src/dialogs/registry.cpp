/*
 * Sends each registry read either to a replacement reader held in one file-wide variable or to the
 * platform's own function, so callers never know which of them answered.
 */
#include "registry.h"

namespace {
RegistryReader g_testReader;
}

// The system's side: registry_unix.cpp or registry_win.cpp.
bool ReadSystemRegistryValue(RegistryRoot root, const QString &keyName, const QString &valueName, quint32 *type,
                             QByteArray *data);

bool ReadRegistryValue(RegistryRoot root, const QString &keyName, const QString &valueName, quint32 *type,
                       QByteArray *data)
{
    if (g_testReader)
        return g_testReader(root, keyName, valueName, type, data);
    return ReadSystemRegistryValue(root, keyName, valueName, type, data);
}

// The reader stays in force for the whole process until the next call.
void SetRegistryReaderForTests(RegistryReader reader)
{
    g_testReader = std::move(reader);
}
