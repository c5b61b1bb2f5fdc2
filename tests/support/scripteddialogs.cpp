/*
 * Stands in for the operator. Each dialog call first passes through shows(), which logs it and
 * fails the test if this thread has a transaction open, and then takes its reply from a queue the
 * test filled beforehand. The open, save and folder boxes share one queue, so their replies must
 * be queued in the order the boxes will appear. The query methods filter the log by kind.
 */
#include "tests/support/scripteddialogs.h"

#include <QApplication>

#include "platform/db/database.h"

#include "tests/support/snapshot.h"

#include <gtest/gtest.h>

ScriptedDialogs::ScriptedDialogs() {
    setDialogs(this);
}

ScriptedDialogs::~ScriptedDialogs() {
    setDialogs(nullptr);
}

QStringList ScriptedDialogs::textsOf(QLatin1StringView kind) const {
    QStringList texts;
    for (const Shown& s : shown_)
        if (s.kind == kind)
            texts << s.text;
    return texts;
}

QStringList ScriptedDialogs::messages() const {
    return textsOf(QLatin1StringView("message"));
}

QStringList ScriptedDialogs::modals() const {
    return textsOf(QLatin1StringView("modal"));
}

QString ScriptedDialogs::lastMessage() const {
    const QStringList texts = messages();
    return texts.isEmpty() ? QString() : texts.last();
}

QStringList ScriptedDialogs::opened() const {
    QStringList paths;
    for (const Shown& s : shown_)
        if (s.kind == QLatin1StringView("open"))
            paths << s.text;
    return paths;
}

void ScriptedDialogs::shows(const Shown& shown) {
    shown_.append(shown);
    // The entry is already logged and ADD_FAILURE does not stop the test, so the dialog still gets
    // its reply and the run goes on.
    if (Database::transactionsOpenOnThisThread() > 0)
        ADD_FAILURE() << "the operator is asked while a transaction waits: " << shown.kind.toStdString()
                      << " " << shown.caption.toStdString() << ": " << shown.text.toStdString();
}

// Forgets only the log and the beep count; replies still queued and the opener setting stay as
// they are.
void ScriptedDialogs::clear() {
    shown_.clear();
    beeps_ = 0;
}

Answer ScriptedDialogs::messageBox(const QString& text, const QString& caption, MessageButtons buttons,
                                   MessageIcon, const QString& details) {
    shows({QStringLiteral("message"), caption, text, details});
    // A plain notice needs no queued answer, but it takes one if there is one: with Yes queued for
    // a later question, an earlier notice uses it up.
    if (buttons == MessageButtons::Ok)
        return answers_.isEmpty() ? Answer::Ok : answers_.dequeue();
    if (answers_.isEmpty()) {
        ADD_FAILURE() << "unexpected question: " << caption.toStdString() << ": " << text.toStdString();
        return Answer::Cancel;
    }
    return answers_.dequeue();
}

std::optional<QString> ScriptedDialogs::inputText(const QString& caption, const QString& prompt,
                                                  const QString&) {
    shows({QStringLiteral("input"), caption, prompt});
    if (inputs_.isEmpty()) {
        ADD_FAILURE() << "unexpected input box: " << prompt.toStdString();
        return std::nullopt;
    }
    return inputs_.dequeue();
}

QString ScriptedDialogs::openFile(const QString& caption, const QString& folder, const QString&) {
    shows({QStringLiteral("openFile"), caption, folder});
    // An empty queue counts as the operator cancelling, not as a failure.
    return files_.isEmpty() ? QString() : files_.dequeue();
}

QString ScriptedDialogs::saveFile(const QString& caption, const QString& path, const QString&) {
    shows({QStringLiteral("saveFile"), caption, path});
    return files_.isEmpty() ? QString() : files_.dequeue();
}

QString ScriptedDialogs::chooseFolder(const QString& caption, const QString& folder) {
    shows({QStringLiteral("folder"), caption, folder});
    return files_.isEmpty() ? QString() : files_.dequeue();
}

int ScriptedDialogs::runModal(QDialog& dialog) {
    shows({QStringLiteral("modal"), dialog.windowTitle(), dialog.objectName()});
    if (modals_.isEmpty()) {
        ADD_FAILURE() << "unexpected modal window: " << dialog.objectName().toStdString();
        return QDialog::Rejected;
    }
    // A handler that never accepts or rejects the window thus yields Rejected, not a result left
    // from an earlier run.
    dialog.setResult(QDialog::Rejected);
    // Taken off the queue before it runs, so a modal window opened from inside the handler gets
    // the next one.
    auto handler = modals_.dequeue();
    // Read before show(), which may itself change the active window.
    QWidget* active = QApplication::activeWindow();
    dialog.show();
    snapshot(&dialog, dialog.objectName());
    handler(dialog);
    if (dialog.isVisible())
        dialog.hide();
    // The window system gives the keyboard back to the window the dialog came from (the
    // offscreen one, which activates every window it shows, does not by itself).
    if (active && active != &dialog && active->isVisible())
        active->activateWindow();
    return dialog.result();
}

bool ScriptedDialogs::openExternally(const QString& path) {
    shows({QStringLiteral("open"), QString(), path});
    return opener_;
}
