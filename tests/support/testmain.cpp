#include "cashier/subsystem.h"
#include "platform/qtchinese.h"
#include "shell/startup.h"

#include <QApplication>
#include <QTemporaryFile>
#include <QWindow>
#include <gtest/gtest.h>
#include <qpa/qwindowsysteminterface_p.h>

namespace {

// The offscreen platform's one screen, as its configuration file describes it: the smallest
// screen the program is made for, 1366×768, or the size VQ_SCREEN names ("1024x768").
QByteArray screenConfiguration() {
    QByteArray size = qgetenv("VQ_SCREEN");
    if (size.isEmpty())
        size = "1366x768";
    const QList<QByteArray> wh = size.split('x');
    return R"({"screens": [{"name": "screen", "x": 0, "y": 0, "width": )" + wh.value(0) + R"(, "height": )" +
           wh.value(1) + R"(, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})";
}

// A drop-down list or a menu takes the keyboard's keys, not the keyboard: the window it drops
// from stays the active one, as on a desktop, whose window manager never activates a popup. The
// offscreen platform activates every window it shows, and leaves none active once the popup
// goes: the box the list dropped from would lose the keyboard.
class PopupsNeverActive : public QWindowSystemEventHandler {
public:
    bool sendEvent(QWindowSystemInterfacePrivate::WindowSystemEvent* event) override {
        if (event->type == QWindowSystemInterfacePrivate::ActivatedWindow) {
            const QWindow* activated =
                static_cast<QWindowSystemInterfacePrivate::ActivatedWindowEvent*>(event)->activated;
            if (activated && activated->type() == Qt::Popup)
                return true;
        }
        return QWindowSystemEventHandler::sendEvent(event);
    }
};

} // namespace

// Every test program runs with an offscreen QApplication, so that windows can be built,
// driven and grabbed without a display, and shows what the program shows of itself.
int main(int argc, char** argv) {
    useChineseLocale(); // as the program starts
    QTemporaryFile screen;
    if (!screen.open() || screen.write(screenConfiguration()) < 0 || !screen.flush())
        return 2;
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + screen.fileName().toLocal8Bit());
    QApplication app(argc, argv);
    prepareApplication(app);
    PopupsNeverActive popups;
    QWindowSystemInterfacePrivate::installWindowSystemEventHandler(&popups);
    // The tests meet every subsystem's tables and windows, whatever folder they test.
    registerCashier();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
