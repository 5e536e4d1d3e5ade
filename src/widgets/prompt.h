#pragma once
// Every message box and file dialog of the program goes through here, so that
// a test can answer them without a modal window ever blocking it.
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QFileDialog;
class QWidget;
struct FileError;

namespace Prompt {

enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel };
enum class Icon { None, Information, Question, Warning, Critical };
enum class Answer { Ok, Cancel, Yes, No };

struct MessageRequest {
    QString Text;
    QString Title;
    Buttons Kind = Buttons::Ok;
    Icon Symbol = Icon::None;
    int DefaultButton = 0;  // index among the buttons, from the left
    QString Detail;         // shown behind the box's details button, when set
};

// A filter list as the dialogs take it: description and pattern pairs, each
// followed by "|": "説明 (*.CSE)|*.CSE|すべてのファイル (*.*)|*.*|".
struct FileRequest {
    bool Save = false;
    QString Title;
    QString Filter;
    int SelectedFilter = 0;   // index of the first selected filter
    QString ProposedName;     // save dialogs: the proposed file name (may hold a folder)
    QString Folder;           // initial folder, when not in ProposedName; empty:
                              // the folder of the last file opened or saved
    bool ChooseFolder = false;  // the answer is a folder, not a file
};

struct FileAnswer {
    bool Cancelled = true;
    QString Path;
    int SelectedFilter = 0;
};

// The answer of a user who picked this file.
inline FileAnswer Chosen(const QString &path)
{
    FileAnswer a;
    a.Cancelled = false;
    a.Path = path;
    return a;
}

Answer message(QWidget *parent, const MessageRequest &request);
Answer message(QWidget *parent, const QString &text, const QString &title,
               Buttons kind = Buttons::Ok, Icon symbol = Icon::None, int defaultButton = 0);
FileAnswer file(QWidget *parent, const FileRequest &request);

// Warning box titled with what failed ("保存できませんでした", "開けません"),
// the Japanese cause and the path as text; the system's own text is only a
// detail. Nothing is shown for an empty error.
void ShowFileError(QWidget *parent, const FileError &err);

// After a write that replaced characters code page 932 cannot hold: names
// them, so that the user knows the file differs from what was typed.
// Nothing is shown when `lost` is empty.
void ShowReplacedCharacters(QWidget *parent, const QString &lost, const QString &title);

// Turns "A (*.X)|*.X|B|*.Y|" into Qt's name filters ("A (*.X) (*.X)" …) and back.
QStringList QtFilters(const QString &filter);

// --- for tests -----------------------------------------------------------
// While a responder is installed, no window is shown: each request is passed
// to it and its answer used. Requests are also recorded in order.
using MessageResponder = std::function<Answer(const MessageRequest &)>;
using FileResponder = std::function<FileAnswer(const FileRequest &)>;
void setMessageResponder(MessageResponder responder);
void setFileResponder(FileResponder responder);
void clearResponders();
const QList<MessageRequest> &recordedMessages();
const QList<FileRequest> &recordedFileRequests();
void clearRecorded();

// A scripted queue of answers: each request takes the next; an empty queue
// answers Cancel (and the request is still recorded).
void scriptMessages(const QList<Answer> &answers);
void scriptFiles(const QList<FileAnswer> &answers);

// The file dialog that file() shows for a request, not yet shown.
std::unique_ptr<QFileDialog> makeFileDialog(QWidget *parent, const FileRequest &request);

}  // namespace Prompt
