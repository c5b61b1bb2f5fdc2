#include "shell/startup.h"

#include "platform/devices/simulatedmifarereader.h"
#include "platform/ini/inifile.h"
#include "platform/paths.h"
#include "platform/report/reportoutput.h"
#include "shell/dbware.h"
#include "shell/global.h"
#include "shell/installation.h"
#include "shell/main.h"

#include <QApplication>
#include <memory>

int runApplication(QApplication& app) {
    globalSettings = new TGlobal(TGlobal::defaultIniFileName());
    {
        IniFile ini(globalSettings->iniFileName);
        ini.load();
        installation().load(ini);
    }
    setPrintTarget({installation().printer, paths::inProgramFolder(installation().printFolder)});
    // The chip-card reader is simulated: its card is the file the installation names.
    static SimulatedMifareReader cardReader(paths::inProgramFolder(installation().mifareCardFile));
    setMifareReader(&cardReader);
    app.setApplicationName(QStringLiteral("Veloquant"));
    app.setApplicationDisplayName(QStringLiteral("Veloquant"));

    auto mainWindow = std::make_unique<TFormmain>();
    Formmain = mainWindow.get();
    auto dataModule = std::make_unique<Tdbhouse>();
    dbhouse = dataModule.get();

    mainWindow->showMaximized();
    const int result = app.exec();

    // The settings are written in every orderly stop, before the windows and data module go.
    delete globalSettings;
    globalSettings = nullptr;
    Formmain = nullptr;
    mainWindow.reset();
    dbhouse = nullptr;
    dataModule.reset();
    return result;
}
