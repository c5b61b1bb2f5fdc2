#pragma once

#include <QDialog>

class QAction;
class QLineEdit;
class QPushButton;
class QStatusBar;

// "密码录入框" for the old password and a new one typed twice (card-data change, operator
// password change). Digits, at most seven. A confirmed change leaves the old password in
// shared.enteredPassword and the new one in shared.newPassword.
class Tmmlr1_fm : public QDialog {
    Q_OBJECT
public:
    explicit Tmmlr1_fm(QWidget* owner = nullptr);

    QLineEdit* Edit1; // old password
    QLineEdit* Edit2; // new password
    QLineEdit* Edit3; // new password again
    QStatusBar* StatusBar1;
    QPushButton* BitBtn1;
    QAction* N1; // "退出", Esc

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void confirm();
};

// Empties both password variables, runs the dialog owned by the window with the status text
// and tells whether the operator confirmed: then enteredPassword holds the old password and
// newPassword the new one. False when the dialog was left: the caller stops silently.
bool askOldAndNewPassword(QWidget* owner, const QString& statusText = {});
