#pragma once

#include <QString>
#include <optional>

class QDialog;

enum class MessageIcon { None, Information, Warning, Error, Question };
enum class MessageButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class Answer { Ok, Cancel, Yes, No };

// Every message box, question, input box, file or folder choice and modal window of the
// program goes through this seam: the Qt implementation shows them, the scripted one of the
// tests records each text and caption and answers from a queue.
class Dialogs {
public:
    virtual ~Dialogs() = default;

    // `details`, when given, is shown folded away under the text (a database's own words).
    virtual Answer messageBox(const QString& text, const QString& caption, MessageButtons buttons,
                              MessageIcon icon, const QString& details = {}) = 0;
    // nullopt when cancelled
    virtual std::optional<QString> inputText(const QString& caption, const QString& prompt,
                                             const QString& initial) = 0;
    // An empty text when cancelled.
    virtual QString openFile(const QString& caption, const QString& folder, const QString& filter) = 0;
    virtual QString saveFile(const QString& caption, const QString& path, const QString& filter) = 0;
    virtual QString chooseFolder(const QString& caption, const QString& folder) = 0;
    // Runs a window modally and returns its result code.
    virtual int runModal(QDialog& dialog) = 0;
    // Opens a file or folder with the desktop's own program for it; false when no program
    // could be started for it.
    virtual bool openExternally(const QString& path) = 0;
    virtual void beep() = 0;
};

Dialogs& dialogs();
void setDialogs(Dialogs* replacement); // nullptr restores the Qt dialogs; the caller keeps ownership

// The caption of a message shown without one: the application title.
QString applicationTitle();

// An information box with an OK button.
void showMessage(const QString& text, const QString& caption = applicationTitle(),
                 MessageIcon icon = MessageIcon::Information);
// An information box under the caption 系统.
void showSystemMessage(const QString& text);
// A Yes/No question; true for Yes.
bool askYesNo(const QString& text, const QString& caption);
