#pragma once

#include <QList>
#include <QString>

// The main window's entry table: every menu item with its right, caption, shipped state and
// the way it opens its window, the left-panel buttons and the buttons of the hidden outlook
// bar. The menu, the rights catalogue seeded into a new database and the entry opener all
// read it from here.
namespace mainentries {

enum class Opens {
    Child,      // an MDI child window, one instance at a time
    Modal,      // a dialog owned by the main window, run modally
    HelpFolder, // the help folder in the desktop's file manager
    Exit,       // closes the main window
    Nothing,    // a caption only; its right guards a button elsewhere
};

// Which windows close before the entry opens its own.
enum class Closes { None, All, KeepStation };

// Whether the window blocks card swipes while it is open (the swipe-flag rule).
enum class Swipe { Blocks, Leaves };

enum Flag {
    Shown = 0,
    Hidden = 1,          // not visible in the shipped menu
    Off = 2,             // disabled until the operator's rights enable it
    LineAfter = 4,       // a separator follows
    HiddenLineAfter = 8, // a hidden separator follows
    Station = 16,        // the station cashier's: shown, with its hidden separator, when the
                         // installation shows the station cashier
    Backup = 32,         // shown when the installation shows the backup
    Lending = 64,        // shown, with the hidden separator before it, when the installation
                         // shows item lending
};

struct Entry {
    const char* name; // the item's objectName and its right; for an outlook-bar window, its class
    const char* caption;
    Opens opens;
    Closes closes;
    Swipe swipe;
    int flags; // Flag bits

    QString key() const { return QString::fromLatin1(name); }
    QString text() const { return QString::fromUtf8(caption); }
    bool has(Flag f) const { return (flags & f) != 0; }
};

struct TopMenu {
    const char* name;
    const char* caption;
    bool hidden;
    QList<Entry> items;
    bool station = false; // a hidden menu of the station cashier (see Station)
};

// A button that opens the entry of the item that guards it, or refuses when that item is disabled.
struct Button {
    const char* name; // objectName
    const char* caption;
    const char* guard; // the menu item whose right the button needs
    const char* entry; // the entry it opens: the guard itself, or an outlook-bar window's class
    bool hidden;       // unless the installation shows its guarding item
};

// The eight top menus in menu order; the last one ("帮助") takes no part in the rights.
const QList<TopMenu>& topMenus();
// The left panel's buttons from the top.
const QList<Button>& panelButtons();
// The buttons of the hidden outlook bar that are the only way to their station windows.
const QList<Button>& outlookButtons();

// The entry of a menu item or outlook-bar window by its name; nullptr when there is none.
const Entry* find(const QString& name);

} // namespace mainentries
