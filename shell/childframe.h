#pragma once

#include <QMdiSubWindow>

// The MDI frame around a child window. It closes, and frees itself, both when the frame is
// closed (the frame's close box, closeOtherForms) and when the window closes itself (its own
// "返回" button calling close()), and says so once with closed().
class ChildFrame : public QMdiSubWindow {
    Q_OBJECT
public:
    explicit ChildFrame(QWidget* window);

signals:
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool askingWindow_ = false;
};
