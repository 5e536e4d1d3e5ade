/*
 * Puts every message and file question of its callers through two functions, message() and file().
 * Each looks first for a prepared script of answers, then for a responder function, and opens a
 * real dialog only when neither is set; in the first two cases the request is also recorded for
 * later reading. The remaining functions build on these two: they turn filter strings into Qt's
 * form, set up the file dialog, or word a file error as a message. Scripts, responders and records
 * are shared by the whole program and last until they are cleared.
 */
#include "prompt.h"
#include "record/places.h"
#include "record/textfile.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QGuiApplication>
#include <QIdentityProxyModel>
#include <QLocale>
#include <QHeaderView>
#include <QLayout>
#include <QScreen>
#include <QTreeView>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>

namespace Prompt {
namespace {
MessageResponder g_messageResponder;
FileResponder g_fileResponder;
QList<MessageRequest> g_messages;
QList<FileRequest> g_files;
QList<Answer> g_messageScript;
QList<FileAnswer> g_fileScript;
// Separate from the lists, because a script that has run out is still in force.
bool g_messageScripted = false;
bool g_fileScripted = false;

QMessageBox::Icon qtIcon(Icon icon)
{
    switch (icon) {
    case Icon::Information: return QMessageBox::Information;
    case Icon::Question: return QMessageBox::Question;
    case Icon::Warning: return QMessageBox::Warning;
    case Icon::Critical: return QMessageBox::Critical;
    case Icon::None: break;
    }
    return QMessageBox::NoIcon;
}

// A window manager draws the title in a font of its own, often bold, beside
// the window's icon and its buttons; Qt sizes a box for its text and a title
// in its own font, and under such a manager a title like "試験方法が違います。",
// the only place where that box says why it asks, is cut in the middle.
void KeepTitleWhole(QMessageBox &box)
{
    if (box.windowTitle().isEmpty())
        return;
    QFont font = box.font();
    // Measured bold and at 10 points or more, so that the estimate errs on the wide side.
    font.setBold(true);
    if (font.pointSizeF() > 0 && font.pointSizeF() < 10)
        font.setPointSizeF(10);
    // Room for an icon, three buttons and the margins of a title bar.
    const double dpi = box.logicalDpiX() > 0 ? box.logicalDpiX() : 96.0;
    // 170 pixels at 96 dpi, so 255 at 144 dpi.
    const int decoration = qRound(170 * dpi / 96.0);
    int width = QFontMetrics(font).horizontalAdvance(box.windowTitle()) + decoration;
    if (const QScreen *screen = box.screen() ? box.screen() : QGuiApplication::primaryScreen())
        width = qMin(width, screen->availableGeometry().width() - 40);
    auto *buttons = box.findChild<QDialogButtonBox *>();
    if (!buttons || !box.layout())
        return;
    const QMargins m = box.layout()->contentsMargins();
    // QMessageBox works out its own size from its layout, so the width is asked for through the
    // button row; the margins come off because the layout adds them again.
    buttons->setMinimumWidth(qMax(0, width - m.left() - m.right()));
}
}  // namespace

// A script goes before a responder. Once it has no answers left, every further message gets
// Cancel, even one whose sole button is OK.
Answer message(QWidget *parent, const MessageRequest &request)
{
    if (g_messageScripted) {
        g_messages.append(request);
        return g_messageScript.isEmpty() ? Answer::Cancel : g_messageScript.takeFirst();
    }
    if (g_messageResponder) {
        g_messages.append(request);
        return g_messageResponder(request);
    }
    QMessageBox box(qtIcon(request.Symbol), request.Title, request.Text, QMessageBox::NoButton, parent);
    if (!request.Detail.isEmpty())
        box.setDetailedText(request.Detail);
    // Kept in the order of adding, which is the order DefaultButton counts in: 1 in a YesNo box is
    // "いいえ".
    QList<QPair<QPushButton *, Answer>> buttons;
    auto add = [&](const QString &caption, QMessageBox::ButtonRole role, Answer a) {
        buttons.append({box.addButton(caption, role), a});
    };
    switch (request.Kind) {
    case Buttons::Ok:
        add(QStringLiteral("OK"), QMessageBox::AcceptRole, Answer::Ok);
        break;
    case Buttons::OkCancel:
        add(QStringLiteral("OK"), QMessageBox::AcceptRole, Answer::Ok);
        add(QStringLiteral("キャンセル"), QMessageBox::RejectRole, Answer::Cancel);
        break;
    case Buttons::YesNo:
        add(QStringLiteral("はい(&Y)"), QMessageBox::YesRole, Answer::Yes);
        add(QStringLiteral("いいえ(&N)"), QMessageBox::NoRole, Answer::No);
        break;
    case Buttons::YesNoCancel:
        add(QStringLiteral("はい(&Y)"), QMessageBox::YesRole, Answer::Yes);
        add(QStringLiteral("いいえ(&N)"), QMessageBox::NoRole, Answer::No);
        add(QStringLiteral("キャンセル"), QMessageBox::RejectRole, Answer::Cancel);
        break;
    }
    // An index outside the list, such as -1, leaves the choice to Qt.
    if (request.DefaultButton >= 0 && request.DefaultButton < buttons.size())
        box.setDefaultButton(buttons[request.DefaultButton].first);
    KeepTitleWhole(box);
    box.exec();
    // With buttons added by caption, exec() returns no usable answer, so the clicked button is
    // looked up in the list.
    for (const auto &b : buttons)
        if (box.clickedButton() == b.first)
            return b.second;
    // The close box answers like Cancel where there is one, else like the only button.
    if (request.Kind == Buttons::YesNo)
        return Answer::No;
    return request.Kind == Buttons::Ok ? Answer::Ok : Answer::Cancel;
}

Answer message(QWidget *parent, const QString &text, const QString &title, Buttons kind, Icon symbol,
               int defaultButton)
{
    MessageRequest r;
    r.Text = text;
    r.Title = title;
    r.Kind = kind;
    r.Symbol = symbol;
    r.DefaultButton = defaultButton;
    return message(parent, r);
}

// Takes "description|patterns" pairs and gives one Qt filter for each: "Text|*.txt;*.csv" becomes
// "Text (*.txt *.csv)". A last part without a partner is dropped.
QStringList QtFilters(const QString &filter)
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList out;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        // An empty pair, as a doubled bar at the end can leave, would otherwise become a filter "
        // ()".
        if (parts[i].isEmpty() && parts[i + 1].isEmpty())
            continue;
        QString patterns = parts[i + 1];
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        // The program's descriptions already show their patterns,
        // "地層区分ファイル (*.CLM)"; Qt takes the patterns from the last brackets.
        const QString desc = parts[i];
        // From "地層区分ファイル (*.CLM)" the text after the last bracket is "*.CLM)"; without its end it
        // equals the patterns, so the description is used as it stands. Spacing does not matter to
        // the comparison.
        if (desc.endsWith(QLatin1Char(')')) && desc.mid(desc.lastIndexOf(QLatin1Char('(')) + 1).chopped(1).simplified()
                                                    == patterns.simplified())
            out << desc;
        else
            out << desc + QStringLiteral(" (") + patterns + QLatin1Char(')');
    }
    return out;
}

namespace {
FileAnswer ask(QWidget *parent, const FileRequest &request);
}

FileAnswer file(QWidget *parent, const FileRequest &request)
{
    FileAnswer a;
    // Requests are recorded as the caller gave them, before any start folder is filled in. A
    // script without answers left gives the default answer, the same one that ask() returns for a
    // cancelled dialog.
    if (g_fileScripted) {
        g_files.append(request);
        a = g_fileScript.isEmpty() ? FileAnswer{} : g_fileScript.takeFirst();
    } else if (g_fileResponder) {
        g_files.append(request);
        a = g_fileResponder(request);
    } else {
        // Without a folder of its own, a dialog starts where the user last
        // opened or saved a file, never in the folder the program started in.
        FileRequest shown = request;
        if (shown.Folder.isEmpty())
            shown.Folder = StartFolder();
        a = ask(parent, shown);
    }
    // Applies to scripted and responder answers too; a cancelled question leaves the remembered
    // folder alone.
    if (!a.Cancelled)
        RememberFolderOf(a.Path);
    return a;
}

namespace {
// Qt's file dialog words sizes and dates in the language of the system
// locale (LANG), "517 bytes" and "31 Dec 2026 21:59:09" under LANG=C; the
// program speaks Japanese throughout, so its dialogs do too.
class JapaneseFileColumns : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;
    // Rewords column 1, the size, and column 3, the date of change; other columns and roles, and
    // the size cell of a folder, pass through unchanged.
    QVariant data(const QModelIndex &index, int role) const override
    {
        const auto *files = qobject_cast<const QFileSystemModel *>(sourceModel());
        if (role == Qt::DisplayRole && files && (index.column() == 1 || index.column() == 3)) {
            // The file system model understands its own indexes only, not those of this proxy.
            const QModelIndex source = mapToSource(index);
            const QLocale japanese(QLocale::Japanese, QLocale::Japan);
            if (index.column() == 3)
                return japanese.toString(files->lastModified(source), QLocale::ShortFormat);
            if (!files->isDir(source))
                return japanese.formattedDataSize(files->size(source));
        }
        return QIdentityProxyModel::data(index, role);
    }
};

FileAnswer ask(QWidget *parent, const FileRequest &request)
{
    const std::unique_ptr<QFileDialog> dlg = makeFileDialog(parent, request);
    const QStringList filters = QtFilters(request.Filter);
    FileAnswer a;
    if (dlg->exec() != QDialog::Accepted || dlg->selectedFiles().isEmpty())
        return a;
    a.Cancelled = false;
    a.Path = dlg->selectedFiles().first();
    // A filter not found in the list gives -1, which is reported as the first one.
    a.SelectedFilter = qMax(0, filters.indexOf(dlg->selectedNameFilter()));
    return a;
}
}  // namespace

// Builds the dialog without running it; ask() does that. ChooseFolder takes precedence over Save
// when both are set.
std::unique_ptr<QFileDialog> makeFileDialog(QWidget *parent, const FileRequest &request)
{
    auto dlg = std::make_unique<QFileDialog>(parent, request.Title);
    dlg->setOption(QFileDialog::DontUseNativeDialog, false);
    // Takes effect in Qt's own dialog; a desktop's native one speaks its language.
    dlg->setProxyModel(new JapaneseFileColumns(dlg.get()));
    // SelectedFilter counts in this converted list, from which empty pairs are already gone.
    const QStringList filters = QtFilters(request.Filter);
    dlg->setNameFilters(filters);
    if (request.SelectedFilter >= 0 && request.SelectedFilter < filters.size())
        dlg->selectNameFilter(filters[request.SelectedFilter]);
    if (request.ChooseFolder) {
        dlg->setAcceptMode(QFileDialog::AcceptOpen);
        dlg->setFileMode(QFileDialog::Directory);
        dlg->setOption(QFileDialog::ShowDirsOnly, true);
    } else if (request.Save) {
        dlg->setAcceptMode(QFileDialog::AcceptSave);
        dlg->setFileMode(QFileDialog::AnyFile);
        // The program asks its own questions before replacing a file.
        dlg->setOption(QFileDialog::DontConfirmOverwrite, true);
    } else {
        dlg->setAcceptMode(QFileDialog::AcceptOpen);
        dlg->setFileMode(QFileDialog::ExistingFile);
    }
    // A path in the proposed name wins over Folder: "/data/A.PDF" opens /data even when Folder
    // names another place, while a bare "A.PDF" opens in Folder.
    if (!request.ProposedName.isEmpty()) {
        QFileInfo fi(request.ProposedName);
        if (fi.isAbsolute() || request.ProposedName.contains(QLatin1Char('/')))
            dlg->setDirectory(fi.absolutePath());
        else if (!request.Folder.isEmpty())
            dlg->setDirectory(request.Folder);
        dlg->selectFile(fi.fileName());
    } else if (!request.Folder.isEmpty()) {
        dlg->setDirectory(request.Folder);
    }
    // Room for the size, type and date columns of the detail view.
    dlg->resize(qMax(dlg->sizeHint().width(), 860), qMax(dlg->sizeHint().height(), 480));
    // Found only where Qt has built its own dialog; a native one has no such view, and the widths
    // are skipped. They come from sample texts measured in the view's font, so they follow the
    // font size.
    if (auto *view = dlg->findChild<QTreeView *>(QStringLiteral("treeView"))) {
        const QFontMetrics fm(view->font());
        view->header()->resizeSection(0, fm.horizontalAdvance(QStringLiteral("透水試験（定常法）データ０１.CSE")));
        view->header()->resizeSection(1, fm.horizontalAdvance(QStringLiteral("1,023 バイト")) + 24);
        view->header()->resizeSection(2, fm.horizontalAdvance(QStringLiteral("平文テキストドキュメント")) + 24);
        view->header()->resizeSection(3, fm.horizontalAdvance(QStringLiteral("2026/12/31 23:59")) + 24);
    }
    return dlg;
}

// The title tells reading from writing. The text is the cause, ended with "。" if it has none, then
// a blank line and the path in the system's own notation. An error that is not set shows nothing.
void ShowFileError(QWidget *parent, const FileError &err)
{
    if (!err.isSet())
        return;
    MessageRequest r;
    r.Title = err.Reading ? QStringLiteral("開けません") : QStringLiteral("保存できませんでした");
    QString cause = err.Description;
    if (!cause.endsWith(QChar(0x3002)))  // "。"
        cause += QChar(0x3002);
    r.Text = cause + QStringLiteral("\r\n\r\n") + QDir::toNativeSeparators(err.Path);
    r.Symbol = Icon::Warning;
    r.Detail = err.Detail;
    message(parent, r);
}

// Shows nothing when no character was lost, so it can be called without asking first.
void ShowReplacedCharacters(QWidget *parent, const QString &lost, const QString &title)
{
    if (lost.isEmpty())
        return;
    message(parent, QStringLiteral("次の文字はファイルに保存できないため、置き換えて保存しました。\r\n") + lost, title,
            Buttons::Ok, Icon::Information);
}

// While a script is in force the responder is kept but not called.
void setMessageResponder(MessageResponder responder) { g_messageResponder = std::move(responder); }
void setFileResponder(FileResponder responder) { g_fileResponder = std::move(responder); }
// Brings back the real dialogs. The recorded requests stay until clearRecorded.
void clearResponders()
{
    g_messageResponder = nullptr;
    g_fileResponder = nullptr;
    g_messageScripted = g_fileScripted = false;
    g_messageScript.clear();
    g_fileScript.clear();
}
// Refers to the live list: it grows with later messages and is emptied by clearRecorded.
const QList<MessageRequest> &recordedMessages() { return g_messages; }
const QList<FileRequest> &recordedFileRequests() { return g_files; }
void clearRecorded()
{
    g_messages.clear();
    g_files.clear();
}
// Replaces what was left of an earlier script. An empty list still switches scripting on, so that
// every message is recorded and answered with Cancel.
void scriptMessages(const QList<Answer> &answers)
{
    g_messageScripted = true;
    g_messageScript = answers;
}
// Works apart from the message script: with this one alone, messages still open real boxes or go
// to their responder.
void scriptFiles(const QList<FileAnswer> &answers)
{
    g_fileScripted = true;
    g_fileScript = answers;
}

}  // namespace Prompt
