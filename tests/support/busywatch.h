#pragma once

#include "shell/ts.h"
#include "tests/support/scripteddialogs.h"

#include <QEvent>
#include <QLabel>
#include <QList>

// The busy box of the run for the lifetime of the watch, recording each time it shows: its
// text, and how many boxes and dialogs the scripted dialogs had shown by then (so that a test
// sees whether it came before or after a file choice).
class BusyBoxWatch : public QObject {
public:
    struct Showing {
        QString text;
        qsizetype dialogsBefore;
    };

    explicit BusyBoxWatch(const ScriptedDialogs& dialogs) : dialogs_(dialogs) {
        box_.installEventFilter(this);
        tsfm = &box_;
    }
    ~BusyBoxWatch() override { tsfm = nullptr; }

    const QList<Showing>& showings() const { return showings_; }
    bool visible() const { return box_.isVisible(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &box_ && event->type() == QEvent::Show)
            showings_.append({box_.Label1->text(), dialogs_.shown().size()});
        return false;
    }

private:
    const ScriptedDialogs& dialogs_;
    Ttsfm box_;
    QList<Showing> showings_;
};
