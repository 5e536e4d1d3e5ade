#include "sysinfo.h"
#include "widgets/prompt.h"
#include "versioninfo.h"

#include "record/cp932.h"

#include <QFileInfo>
#include <QMap>
#include <QProcess>

namespace {

struct StoredValue {
    quint32 Type = 0;
    QByteArray Data;
};

using Key = QMap<QString, StoredValue>;                 // value name → value
QMap<QPair<int, QString>, Key> g_registry;              // (root, key name) → key

// The three registry calls, over the store. Keys are opened for reading
// only: reading a value needs no more rights than that.
struct KeyHandle {
    const Key *key = nullptr;
};

bool regOpenKey(RegistryRoot root, const QString &keyName, KeyHandle *handle)
{
    const auto it = g_registry.constFind({int(root), keyName.toLower()});
    if (it == g_registry.constEnd())
        return false;
    handle->key = &it.value();
    return true;
}

bool regQueryValue(const KeyHandle &handle, const QString &valueName, quint32 *type, QByteArray *buffer,
                   int *length)
{
    const auto it = handle.key->constFind(valueName.toLower());
    if (it == handle.key->constEnd() || it->Data.size() > buffer->size())
        return false;
    *type = it->Type;
    std::copy(it->Data.begin(), it->Data.end(), buffer->begin());
    *length = int(it->Data.size());
    return true;
}

void regCloseKey(KeyHandle &handle)
{
    handle.key = nullptr;
}

const QString NotAvailable = QStringLiteral("現時点ではｼｽﾃﾑ情報を使用できません");

bool startProgram(const QString &path)
{
    // The named program itself, no shell: nothing in the value is run but it.
    return !path.isEmpty() && QProcess::startDetached(path, {});
}

}  // namespace

bool GetKeyValue(RegistryRoot root, const QString &keyName, const QString &valueName, QString &result)
{
    result.clear();
    KeyHandle handle;
    if (!regOpenKey(root, keyName, &handle)) {
        regCloseKey(handle);
        return false;
    }
    QByteArray buffer(1024, '\0');
    quint32 type = 0;
    int length = 0;
    const bool read = regQueryValue(handle, valueName, &type, &buffer, &length);
    regCloseKey(handle);
    if (!read)
        return false;
    buffer.truncate(length);
    if (!buffer.isEmpty() && buffer.endsWith('\0'))
        buffer.chop(1);
    if (type == RegistryString) {
        result = DecodeCp932(buffer);
    } else if (type == RegistryDword) {
        // The bytes from the last to the first, two hexadecimal digits each,
        // read as one unsigned number: the little-endian double word.
        QByteArray hex;
        for (int i = int(buffer.size()) - 1; i >= 0; --i)
            hex += QByteArray::number(quint8(buffer[i]), 16).rightJustified(2, '0');
        bool ok = false;
        const quint64 n = hex.isEmpty() ? 0 : hex.toULongLong(&ok, 16);
        result = QString::number(ok || hex.isEmpty() ? n : 0);
    }
    return true;
}

void StartSysInfo(QWidget *owner)
{
    QString path;
    if (GetKeyValue(RegistryRoot::LocalMachine, QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools\\MSINFO"),
                    QStringLiteral("PATH"), path)) {
        if (startProgram(path))
            return;
    } else if (GetKeyValue(RegistryRoot::LocalMachine,
                           QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools Location"),
                           QStringLiteral("MSINFO"), path)) {
        const QString tool = path + QStringLiteral("/MSINFO32.EXE");
        if (QFileInfo::exists(tool) && startProgram(tool))
            return;
    }
    Prompt::message(owner, NotAvailable, ProgramTitle(), Prompt::Buttons::Ok);
}

void SetRegistryValueForTests(RegistryRoot root, const QString &keyName, const QString &valueName,
                              quint32 type, const QByteArray &data)
{
    g_registry[{int(root), keyName.toLower()}][valueName.toLower()] = {type, data};
}

void ClearRegistryForTests()
{
    g_registry.clear();
}
