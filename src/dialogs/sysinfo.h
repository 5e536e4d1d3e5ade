#pragma once
// "ｼｽﾃﾑ情報(&S)..." of the about window, and the small registry layer it
// reads the place of the system information tool from. This platform has no
// registry: the store is empty unless a test fills it, and the button then
// says that system information is not available.
#include <QByteArray>
#include <QString>

class QWidget;

enum class RegistryRoot { ClassesRoot, CurrentUser, LocalMachine, Users };

// Value types as the registry has them.
constexpr quint32 RegistryString = 1;  // REG_SZ
constexpr quint32 RegistryDword = 4;   // REG_DWORD, little-endian

// Reads one value. True and the value as text when the key opens and the
// value can be read; otherwise false and an empty text. A string is taken as
// it is (without its terminating zero), a double word as its decimal number;
// other types give an empty text and true.
bool GetKeyValue(RegistryRoot root, const QString &keyName, const QString &valueName, QString &result);

// Starts the system information tool, or says that it is not available.
void StartSysInfo(QWidget *owner);

// Tests: registry values as raw bytes, as the registry would return them.
void SetRegistryValueForTests(RegistryRoot root, const QString &keyName, const QString &valueName,
                              quint32 type, const QByteArray &data);
void ClearRegistryForTests();
