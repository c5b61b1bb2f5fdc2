#pragma once

#include <QDialog>

class QLabel;
class QTimer;
class QWidget;

// The about box "关于本软件", opened by 帮助 > 在线帮助: the product and where to reach its
// maker, with a credits text climbing up the left panel.
class TFormabout : public QDialog {
    Q_OBJECT
public:
    explicit TFormabout(QWidget* parent = nullptr);

    QWidget* Panel1; // the left panel
    QLabel* Label5;  // the climbing credits
    QTimer* Timer1;  // 100 ms, running while the box is open

    // One tick: the credits move up a pixel; once they are far enough above the panel they
    // start again from its foot.
    void Timer1Timer();

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;
};
