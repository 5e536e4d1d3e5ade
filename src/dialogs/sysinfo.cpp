#include "sysinfo.h"
#include "widgets/prompt.h"
#include "versioninfo.h"

#include "record/cp932.h"

#include <QFileInfo>
#include <QProcess>

namespace {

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
    // The value is read into a buffer of 1024 bytes: a longer one is no
    // value the about window can use.
    QByteArray buffer;
    quint32 type = 0;
    if (!ReadRegistryValue(root, keyName, valueName, &type, &buffer) || buffer.size() > 1024)
        return false;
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
    // The second key is tried only when this value cannot be read; a value that is read but starts
    // no program leads straight to the message.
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
