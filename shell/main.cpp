#include "shell/main.h"

#include "platform/clock.h"
#include "platform/dialogs/dialogs.h"
#include "platform/paths.h"
#include "shell/dbware.h"
#include "shell/global.h"
#include "shell/installation.h"

#include <QApplication>
#include <QMdiArea>
#include <QTimer>

TFormmain* Formmain = nullptr;

TFormmain::TFormmain(QWidget* parent) : QMainWindow(parent), mdi_(new QMdiArea(this)) {
    setObjectName(QStringLiteral("Formmain"));
    setWindowTitle(QStringLiteral("Veloquant 场馆收银会员管理系统"));
    setCentralWidget(mdi_);
}

void TFormmain::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (!shown_) {
        shown_ = true;
        FormShow();
    }
}

void TFormmain::FormShow() {
    try {
        dbhouse->openLocal(paths::inProgramFolder(QStringLiteral("dat/tesna.sqlite3")));
    } catch (const DbError&) {
        showMessage(QStringLiteral("bd_data error"));
        QTimer::singleShot(0, qApp, &QApplication::quit);
        return;
    }
    shared.businessDate = appclock::today();
    try {
        dbhouse->openMain(installation().mainConnection(globalSettings->server_name));
    } catch (const DbError& e) {
        showMessage(QStringLiteral("SQL数据库连接不对！") + u'\n' + e.driverText());
        QTimer::singleShot(0, qApp, &QApplication::quit);
    }
}
