#pragma once

class QApplication;

// The program block: settings first, then the main window and the data module, the message
// loop, and the settings written back before the windows go.
int runApplication(QApplication& app);
