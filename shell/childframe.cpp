#include "shell/childframe.h"

#include <QCloseEvent>
#include <QCoreApplication>

ChildFrame::ChildFrame(QWidget* window) {
    setAttribute(Qt::WA_DeleteOnClose);
    setWidget(window); // installs this frame as the window's event filter
}

void ChildFrame::closeEvent(QCloseEvent* event) {
    QMdiSubWindow::closeEvent(event); // asks the window, which may refuse
    if (event->isAccepted())
        emit closed();
}

bool ChildFrame::eventFilter(QObject* watched, QEvent* event) {
    if (watched == widget() && event->type() == QEvent::Close && !askingWindow_) {
        // The window's close handler decides first; when it lets the window close, the
        // frame closes with it. A close that the frame started returns at once here.
        askingWindow_ = true;
        QCoreApplication::sendEvent(watched, event);
        askingWindow_ = false;
        if (event->isAccepted())
            close();
        return true;
    }
    return QMdiSubWindow::eventFilter(watched, event);
}
