#include <QApplication>
#include <QLocale>
#include <gtest/gtest.h>

// Every test program runs with an offscreen QApplication, so that windows can be built,
// driven and grabbed without a display.
int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QLocale::setDefault(QLocale::c());
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
