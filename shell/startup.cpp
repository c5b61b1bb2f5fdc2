#include "shell/startup.h"

#include "platform/ini/inifile.h"
#include "shell/dbware.h"
#include "shell/global.h"
#include "shell/installation.h"
#include "shell/main.h"
#include "shell/ts.h"

#include <QApplication>
#include <memory>

int runApplication(QApplication& app) {
    globalSettings = new TGlobal(TGlobal::defaultIniFileName());
    {
        IniFile ini(globalSettings->iniFileName);
        ini.load();
        installation().load(ini);
    }
    app.setApplicationName(QStringLiteral("Veloquant"));
    app.setApplicationDisplayName(QStringLiteral("Veloquant"));

    auto mainWindow = std::make_unique<TFormmain>();
    Formmain = mainWindow.get();
    auto dataModule = std::make_unique<Tdbhouse>();
    dbhouse = dataModule.get();
    auto busyBox = std::make_unique<Ttsfm>();
    tsfm = busyBox.get();

    mainWindow->showMaximized();
    const int result = app.exec();

    // The settings are written in every orderly stop, before the windows and data module go.
    delete globalSettings;
    globalSettings = nullptr;
    tsfm = nullptr;
    busyBox.reset();
    Formmain = nullptr;
    mainWindow.reset();
    dbhouse = nullptr;
    dataModule.reset();
    return result;
}
