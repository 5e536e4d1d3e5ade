#pragma once
// "ｼｽﾃﾑ情報(&S)..." of the about window: the place of the system
// information tool read from the registry (registry.h). Where there is none,
// the button says that system information is not available.
#include <QString>

#include "registry.h"

class QWidget;

// Reads one value. True and the value as text when the key opens and the
// value can be read; otherwise false and an empty text. A string is taken as
// it is (without its terminating zero), a double word as its decimal number;
// other types give an empty text and true.
bool GetKeyValue(RegistryRoot root, const QString &keyName, const QString &valueName, QString &result);

// Starts the system information tool, or says that it is not available.
void StartSysInfo(QWidget *owner);
