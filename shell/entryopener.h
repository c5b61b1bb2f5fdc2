#pragma once

#include <QString>

class QWidget;

// Opens the window of a main-window entry, by the entry's name in the entry table (a menu
// item's Name, or an outlook-bar window's class), as the child-window rule says:
//  - the other windows close first (closeOtherForms or closeOtherFormsKeepStation, as the
//    entry says), so a second click on an entry gives a fresh window;
//  - a window is created only when no instance of its class is open (the station lookup,
//    which the keep-station entries spare, stays as it is);
//  - an MDI child is placed at (childFormLeft, childFormTop) unless its registration says
//    otherwise, is shown maximised when it asked for that, and frees itself when closed;
//  - while a child of an entry that blocks swipes is open, shared.swipeEnabled is 0; it is
//    set to 1 again when that child closes;
//  - a modal entry (the lending window, the about box) creates its dialog, which must be a
//    QDialog, owned by the main window, runs it through dialogs().runModal and frees it; the
//    lending entry clears the swipe flag around it and sets it again, also when it fails.
// An entry whose window is not registered yet does nothing.
void openEntry(const QString& name);

// The open window of a class ("TFormftgl"), or nullptr.
QWidget* openWindow(const QString& formClass);
