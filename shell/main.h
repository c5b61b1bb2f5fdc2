#pragma once

#include <QHash>
#include <QMainWindow>

class QAction;
class QLabel;
class QLineEdit;
class QMdiArea;
class QMenu;
class QPushButton;
class QTimer;
class QToolBox;
class CardReaderKeys;
namespace mainentries {
struct Button;
}

// The main window: the MDI frame and the only entry to everything else. When first shown it
// prepares the run and, a second later, runs the login once; its menu items and left-panel
// buttons open the other windows (entry table in mainentries.h, opening in entryopener.h).
class TFormmain : public QMainWindow {
    Q_OBJECT
public:
    explicit TFormmain(QWidget* parent = nullptr);

    QMdiArea* mdiArea() const { return mdi_; }

    // The menu item of that Name, or nullptr.
    QAction* menuItem(const QString& name) const;
    // The top menus of MainMenu1 in menu order.
    QList<QMenu*> topMenus() const;
    // Every item of a top menu in menu order, separators included. Hidden items are kept out
    // of the menu itself (a hidden QAction could not stay enabled), so only this lists them.
    QList<QAction*> menuItems(const QMenu* top) const;

    // The five panels of the status bar sb1.
    void setStatusText(int panel, const QString& text);
    QString statusText(int panel) const;

    // The swipe edit, the hidden read button and the focus timer: the swipe dispatcher's.
    QLineEdit* eiid() const { return eiid_; }
    QPushButton* readButton() const { return read_; }
    QTimer* tsk() const { return tsk_; }
    // Takes a card reader's burst to the swipe edit wherever the keyboard is (readerkeys.h).
    CardReaderKeys* readerKeys() const { return readerKeys_; }

    // The login timer's handler: runs the login dialog once; a failed login closes the window.
    void Timer1Timer();

    // The focus timer's handler: while swipes are enabled and no modal dialog is up, the
    // swipe edit gets the focus back - unless the operator is typing elsewhere, into a box or a
    // list's cell of a window (takesTyping), or a reader's burst is coming in. A burst typed
    // there still reaches the swipe edit (readerKeys).
    void tskTimer();
    // A child window has closed: the swipe edit takes the focus at once, as the focus timer
    // would give it only within two seconds, so that a card number typed meanwhile is kept.
    void childClosed();
    // The read button's handler: the swipe dispatcher on the text of the swipe edit.
    void readClick();

    // A stop ordered while preparing or at login: the window closes without its exit record.
    void terminateProgram();

signals:
    // The window has closed: the program ends.
    void closed();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildMenu();
    QWidget* buildLeftPanel();
    QToolBox* buildOutlookBar(QWidget* panel);
    QPushButton* guardedButton(const mainentries::Button& button);
    void buildStatusBar();
    void buildHints();
    void FormShow();
    void menuItemClicked(const QString& name);
    void buttonClicked(const QString& guard, const QString& entry);
    void eiidKeyPress();
    void swipe(const QString& typed);
    void focusSwipeEdit();

    QMdiArea* mdi_;
    QLineEdit* eiid_ = nullptr;
    QPushButton* read_ = nullptr;
    QTimer* Timer1_;
    QTimer* tsk_;
    CardReaderKeys* readerKeys_;
    QHash<const QMenu*, QList<QAction*>> menuItems_;
    QList<QLabel*> statusPanels_;
    bool shown_ = false;
    bool terminating_ = false;
};

extern TFormmain* Formmain;
