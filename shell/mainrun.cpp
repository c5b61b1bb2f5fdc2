// The main window's run: preparing it when first shown, the login, the exit.
#include "shell/main.h"

#include "platform/clock.h"
#include "platform/dialogs/dialogs.h"
#include "platform/paths.h"
#include "shell/dbware.h"
#include "shell/exitrecord.h"
#include "shell/global.h"
#include "shell/handlers.h"
#include "shell/login.h"
#include "shell/mifaredefaults.h"

#include <QCloseEvent>
#include <QTimer>
#include <cstdio>

void TFormmain::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (!shown_) {
        shown_ = true;
        FormShow();
    }
}

// Dates are written in the fixed formats of the program wherever they are shown, so nothing
// of the desktop's locale needs changing first.
void TFormmain::FormShow() {
    try {
        dbhouse->openLocal(paths::inProgramFolder(QStringLiteral("dat/tesna.sqlite3")));
    } catch (const DbError&) {
        showMessage(QStringLiteral("bd_data error"));
        terminateProgram();
        return;
    }
    shared.childFormTop = 0;
    shared.childFormLeft = 0;
    shared.businessDate = appclock::today();
    globalSettings->fullHourThreshold = QStringLiteral("45");
    globalSettings->halfHourThreshold = QStringLiteral("30");
    shared.stockDecrementAtCheckout = QStringLiteral("否");
    tsk_->start();
    setMifareDefaults();
    Timer1_->start();
}

void TFormmain::Timer1Timer() {
    Timer1_->stop();
    {
        Tloginfm loginfm(this);
        dialogs().runModal(loginfm);
    }
    if (shared.loginSucceeded == 0) {
        close();
        return;
    }
    shared.businessDate = appclock::today();
    runLoginSteps();
}

void TFormmain::terminateProgram() {
    terminating_ = true;
    Timer1_->stop();
    tsk_->stop();
    // Later, so that a stop ordered while the window is being shown still ends the run.
    QTimer::singleShot(0, this, &QWidget::close);
}

void TFormmain::closeEvent(QCloseEvent* event) {
    if (!terminating_ && shared.loggedIn == 1 && shared.loginSucceeded == 1 && dbhouse->adoacccon.isOpen()) {
        // The record is only a note: a failure must never keep the program from ending.
        try {
            writeExitRecord(dbhouse->adoacccon, shared.operatorName, appclock::now());
        } catch (const DbError& e) {
            std::fprintf(stderr, "exit record: %s\n", e.what());
        }
    }
    terminating_ = true; // the record is written once
    Timer1_->stop();
    tsk_->stop();
    event->accept();
    emit closed();
}
