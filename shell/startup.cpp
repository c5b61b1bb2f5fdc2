#include "shell/startup.h"

#include "platform/devices/simulatedidcardreader.h"
#include "platform/devices/simulatedmifarereader.h"
#include "platform/devices/smssender.h"
#include "platform/ini/inifile.h"
#include "platform/paths.h"
#include "platform/qtchinese.h"
#include "platform/report/reportoutput.h"
#include "shell/backup.h"
#include "shell/dbware.h"
#include "shell/global.h"
#include "shell/handlers.h"
#include "shell/installation.h"
#include "shell/main.h"
#include "shell/ts.h"

#include <QApplication>
#include <QDir>
#include <QIcon>
#include <cstdio>
#include <exception>
#include <memory>

void prepareApplication(QApplication& app) {
    app.setApplicationName(QStringLiteral("Veloquant"));
    QIcon icon;
    for (int size : {16, 32, 48, 256})
        icon.addFile(QStringLiteral(":/shell/icon/veloquant-%1.png").arg(size));
    app.setWindowIcon(icon);
    if (!installQtChinese())
        std::fprintf(stderr, "Qt's Chinese translations are not installed: Qt's own dialogs stay English\n");
}

void prepareProgramFolder(const QString& iniFileName) {
    IniFile ini(iniFileName);
    ini.load();
    if (Installation::writeDefaults(ini)) {
        try {
            ini.save();
        } catch (const std::exception& e) {
            std::fprintf(stderr, "%s\n", e.what());
        }
    }
    const QString backups = backup::defaultFolder();
    if (!QDir().mkpath(backups))
        std::fprintf(stderr, "cannot make the folder %s\n", qPrintable(backups));
}

int runApplication(QApplication& app) {
    prepareApplication(app);
    globalSettings = new TGlobal(TGlobal::defaultIniFileName());
    prepareProgramFolder(globalSettings->iniFileName);
    {
        IniFile ini(globalSettings->iniFileName);
        ini.load();
        installation().load(ini);
    }
    setPrintTarget({installation().printer, paths::inProgramFolder(installation().printFolder)});
    // The chip-card reader is simulated: its card is the file the installation names.
    static SimulatedMifareReader cardReader(paths::inProgramFolder(installation().mifareCardFile));
    setMifareReader(&cardReader);
    // So is the ID-card reader: its card is a folder, its output goes to a private work folder.
    static SimulatedIdCardReader idReader(paths::inProgramFolder(installation().idCardCardFolder),
                                          paths::inProgramFolder(installation().idCardWorkFolder));
    setIdCardReader(&idReader);
    static OutboxSmsSender sms(installation().smsOutbox);
    setSmsSender(&sms);

    // Created in this order; the main window comes first and touches no data until shown.
    auto mainWindow = std::make_unique<TFormmain>();
    Formmain = mainWindow.get();
    auto dataModule = std::make_unique<Tdbhouse>();
    dbhouse = dataModule.get();
    // The busy box, the subsystems' dialogs for the run (the card password prompt) and the
    // change-deposit dialog (created by its callers as needed) stay hidden until used.
    auto busyBox = std::make_unique<Ttsfm>();
    tsfm = busyBox.get();
    beginRunParts();

    // Closing the main window ends the run, also while the login dialog is still up.
    QObject::connect(mainWindow.get(), &TFormmain::closed, &app, &QCoreApplication::quit,
                     Qt::QueuedConnection);
    mainWindow->showMaximized();
    const int result = app.exec();

    // The settings are written in every orderly stop, before the windows and data module go.
    delete globalSettings;
    globalSettings = nullptr;
    tsfm = nullptr;
    busyBox.reset();
    Formmain = nullptr;
    mainWindow.reset();
    endRunParts();
    dbhouse = nullptr;
    dataModule.reset();
    return result;
}
