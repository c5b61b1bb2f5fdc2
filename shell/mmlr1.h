#pragma once

#include "shell/passworddialog.h"

// "密码录入框" for the old password (Edit1) and a new one typed twice (card-data change,
// operator password change). Digits, at most seven. A confirmed change leaves the old
// password in shared.enteredPassword and the new one in shared.newPassword; the caller checks
// the old one against the stored hash after reading the row (verifyPassword), never in SQL.
class Tmmlr1_fm : public PasswordDialog {
    Q_OBJECT
public:
    explicit Tmmlr1_fm(QWidget* owner = nullptr);

protected:
    void showEvent(QShowEvent* event) override;
    void keyRefused() override;

private:
    void confirm();
};

// Empties both password variables, runs the dialog owned by the window with the status text
// and tells whether the operator confirmed: then enteredPassword holds the old password and
// newPassword the new one. False when the dialog was left: the caller stops silently.
bool askOldAndNewPassword(QWidget* owner, const QString& statusText = {});
