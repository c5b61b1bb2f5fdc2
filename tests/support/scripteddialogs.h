#pragma once

#include "platform/dialogs/dialogs.h"

#include <QDialog>
#include <QList>
#include <QQueue>
#include <QString>
#include <QStringList>
#include <functional>

// The dialogs seam for tests: records every box shown and answers from queues. Installed
// for its lifetime. A question or modal window with nothing queued fails the test.
class ScriptedDialogs : public Dialogs {
public:
    struct Shown {
        QString kind; // "message", "input", "openFile", "saveFile", "folder", "modal", "open"
        QString caption;
        QString text;
        QString details = {}; // a message box's folded details
    };

    ScriptedDialogs();
    ~ScriptedDialogs() override;

    // Queues
    void answer(Answer a) { answers_.enqueue(a); }
    void input(std::optional<QString> text) { inputs_.enqueue(std::move(text)); }
    void file(const QString& path) { files_.enqueue(path); }
    // The handler gets the modal window and drives it (types, clicks); the window's result
    // code is what runModal returns.
    void modal(std::function<void(QDialog&)> handler) { modals_.enqueue(std::move(handler)); }
    // Whether the desktop has a program to open files and folders with (it has, unless told).
    void setOpener(bool available) { opener_ = available; }

    // What was shown
    const QList<Shown>& shown() const { return shown_; }
    QStringList messages() const; // the texts of the message boxes, in order
    QStringList modals() const;   // the object names of the modal windows run, in order
    QString lastMessage() const;
    QStringList opened() const; // paths handed to the desktop's program, opened or not
    int beeps() const { return beeps_; }
    void clear();

    Answer messageBox(const QString& text, const QString& caption, MessageButtons buttons, MessageIcon icon,
                      const QString& details = {}) override;
    std::optional<QString> inputText(const QString& caption, const QString& prompt,
                                     const QString& initial) override;
    QString openFile(const QString& caption, const QString& folder, const QString& filter) override;
    QString saveFile(const QString& caption, const QString& path, const QString& filter) override;
    QString chooseFolder(const QString& caption, const QString& folder) override;
    int runModal(QDialog& dialog) override;
    bool openExternally(const QString& path) override;
    void beep() override { ++beeps_; }

private:
    // Keeps what was shown; the operator is never asked while a transaction waits.
    void shows(const Shown& shown);
    QStringList textsOf(QLatin1StringView kind) const;

    QList<Shown> shown_;
    QQueue<Answer> answers_;
    QQueue<std::optional<QString>> inputs_;
    QQueue<QString> files_;
    QQueue<std::function<void(QDialog&)>> modals_;
    int beeps_ = 0;
    bool opener_ = true;
};
