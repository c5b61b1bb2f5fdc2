#pragma once

#include <QDialog>

class QLabel;
class QProgressBar;

// The busy box: a small modeless window that announces a long step which blocks the user
// interface (initialisation, backup, restore, reading a card, an export). One instance,
// `tsfm`, lives for the whole run; callers never create or free it:
//
//   tsfm->start(QStringLiteral("系统正在进行数据备份,请稍候..."));
//   ... the blocking work ...
//   tsfm->stop();                      // before the step's closing message
//
// or with BusyScope, which also stops it when the work throws. The reissue and the refund
// also set the caption (setWindowTitle); it then stays for later uses.
class Ttsfm : public QDialog {
    Q_OBJECT
public:
    explicit Ttsfm(QWidget* parent = nullptr);

    // Sets the text, starts the animation, shows the box and draws it at once (the work
    // that follows keeps the event loop from drawing it).
    void start(const QString& text);
    // Stops the animation and closes the box.
    void stop();
    bool animating() const;

    QLabel* Label1;
    QProgressBar* Animate1; // a busy bar: moves while started

protected:
    void keyPressEvent(QKeyEvent* event) override; // Enter closes it; Esc does nothing
};

extern Ttsfm* tsfm;

// Shows the busy box for the lifetime of the scope.
class BusyScope {
public:
    explicit BusyScope(const QString& text);
    ~BusyScope();
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;
};
