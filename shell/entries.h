#pragma once

#include <QString>
#include <functional>

class QWidget;

// The windows that the main window's entries open, by the menu item that guards them
// ("s_blxk"). Each subsystem registers its own windows (its windows.cpp, called at start by its
// register function in subsystem.h); the main window's entry table says
// how each entry opens (which windows close first, the swipe flag, modal or MDI child).
struct WindowFactory {
    QString formClass;                // "TFormblxk": also the window's objectName
    std::function<QWidget*()> create; // a new window, not yet shown, without a parent
    bool placeTopLeft = true;         // shown at (childFormLeft, childFormTop); else its own place
};

void registerWindow(const QString& item, WindowFactory factory);
const WindowFactory* registeredWindow(const QString& item); // nullptr when none is registered
