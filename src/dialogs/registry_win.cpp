/*
 * Reads one value from the Windows registry: it opens the key for querying only, asks for the
 * value's size, reads the bytes and closes the key again.
 */
#include "registry.h"

#include "record/cp932.h"

#include <windows.h>

bool ReadSystemRegistryValue(RegistryRoot root, const QString &keyName, const QString &valueName, quint32 *type,
                             QByteArray *data)
{
    HKEY base = HKEY_LOCAL_MACHINE;
    switch (root) {
    case RegistryRoot::ClassesRoot: base = HKEY_CLASSES_ROOT; break;
    case RegistryRoot::CurrentUser: base = HKEY_CURRENT_USER; break;
    case RegistryRoot::LocalMachine: base = HKEY_LOCAL_MACHINE; break;
    case RegistryRoot::Users: base = HKEY_USERS; break;
    }
    // Key and value names are plain ASCII here; the value's text comes in the
    // system's code page, as the program has always read it.
    HKEY key = nullptr;
    if (RegOpenKeyExA(base, EncodeCp932(keyName).constData(), 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS)
        return false;
    const QByteArray name = EncodeCp932(valueName);
    DWORD kind = 0;
    DWORD size = 0;
    // With no buffer, the first call only reports the size in bytes; the second one fills a buffer
    // of that size.
    bool ok = RegQueryValueExA(key, name.constData(), nullptr, &kind, nullptr, &size) == ERROR_SUCCESS;
    if (ok) {
        data->resize(int(size));
        ok = RegQueryValueExA(key, name.constData(), nullptr, &kind, reinterpret_cast<BYTE *>(data->data()),
                              &size) == ERROR_SUCCESS;
        // The second call reports the bytes it really stored, so the array is cut to that.
        data->truncate(int(size));
        *type = quint32(kind);
    }
    RegCloseKey(key);
    return ok;
}
