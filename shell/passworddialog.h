#pragma once

#include <QDialog>

class QAction;
class QLineEdit;
class QPushButton;
class QStatusBar;

// What the password dialogs share: three boxes that show "*" and take at most so many
// characters, a status bar the caller may fill, "确定" and the pop-up item "退出" (Esc). In
// the boxes it watches, Enter moves on to the next box when this one is not empty (in the
// last box it confirms), and every key but a digit, Backspace or Esc is dropped.
class PasswordDialog : public QDialog {
    Q_OBJECT
public:
    QLineEdit* Edit1;
    QLineEdit* Edit2;
    QLineEdit* Edit3;
    QStatusBar* StatusBar1;
    QPushButton* BitBtn1;
    QAction* N1;

    // The callers' side: empties both password variables, runs the dialog modally and tells
    // whether the operator confirmed (both variables set then).
    bool run();

protected:
    PasswordDialog(QWidget* owner, const QString& name, int maxLength);

    void watch(QLineEdit* box);
    virtual void enterInLastBox() {}
    virtual void keyRefused() {}
    bool eventFilter(QObject* watched, QEvent* event) override;
};
