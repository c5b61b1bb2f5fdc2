#pragma once

class QApplication;

class QString;

// What the program shows of itself, before any window: its name, its icon and Qt's own texts
// in Chinese.
void prepareApplication(QApplication& app);

// The first start in a program folder: the ini file gets its installation section with the
// shipped values, and the backup folder is made, beside the data folder. What cannot be
// written is told on the error output and the program goes on.
void prepareProgramFolder(const QString& iniFileName);

// The program block: settings first, then the main window and the data module, the message
// loop, and the settings written back before the windows go.
int runApplication(QApplication& app);
