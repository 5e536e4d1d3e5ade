#pragma once
// The system registry as the about window reads it: open a key for reading,
// read one value as its type and raw bytes, close the key. One side per
// platform (registry_unix.cpp: this platform has no registry, every key is
// missing; registry_win.cpp: the Windows registry, read with the ANSI calls,
// so strings arrive in the system's code page, 932 on a Japanese system).
#include <QByteArray>
#include <QString>

#include <functional>

enum class RegistryRoot { ClassesRoot, CurrentUser, LocalMachine, Users };

// Value types as the registry has them.
constexpr quint32 RegistryString = 1;  // REG_SZ
constexpr quint32 RegistryDword = 4;   // REG_DWORD, little-endian

// True and the value's type and bytes (as stored, a string with its
// terminating zero) when the key opens and the value can be read.
bool ReadRegistryValue(RegistryRoot root, const QString &keyName, const QString &valueName, quint32 *type,
                       QByteArray *data);

// Tests: read values from `reader` instead of the system's registry; an
// empty function returns to the registry.
using RegistryReader = std::function<bool(RegistryRoot, const QString &, const QString &, quint32 *, QByteArray *)>;
void SetRegistryReaderForTests(RegistryReader reader);
