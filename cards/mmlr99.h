#pragma once

#include "shell/passworddialog.h"

class QLabel;

// "密码录入框" for a new password typed twice (card issue, reissue). Digits only, at most six.
// It returns nothing itself: a confirmed password is left in shared.enteredPassword and
// shared.newPassword; askNewPassword keeps the callers' side of that contract.
class Tmmlr99_fm : public PasswordDialog {
    Q_OBJECT
public:
    explicit Tmmlr99_fm(QWidget* owner = nullptr);

    QLabel* Label1; // caption of the hidden old-password box Edit1

protected:
    void showEvent(QShowEvent* event) override;
    void enterInLastBox() override { confirm(true); }

private:
    // "确定" tells its refusals as plain messages, Enter in the confirm box as message boxes.
    void confirm(bool asMessageBoxes);
};

// Empties both password variables, runs the dialog owned by the window with the status text
// (the dialog's own when empty) and tells whether the operator confirmed a new password;
// then both variables hold it. False when the dialog was left: the caller stops silently.
bool askNewPassword(QWidget* owner, const QString& statusText = {});
