#pragma once

#include <QWidget>

class QAction;
class QLineEdit;
class QPushButton;

// "口令修改": changes a card's password when the holder knows the old one; the super user
// resets it to the installation's reset password without it.
class Tdgdwfm : public QWidget {
    Q_OBJECT
public:
    explicit Tdgdwfm(QWidget* parent = nullptr);

    void changeCardPassword(); // "确定", or Enter in the confirm box after its checks
    void resetCardPassword();  // "重置密码"

    QLineEdit* Edit4;     // card number
    QLineEdit* Edit1;     // old password
    QLineEdit* Edit2;     // new password
    QLineEdit* Edit3;     // the new password again
    QPushButton* BitBtn1; // "确定"
    QPushButton* BitBtn2; // "返回"
    QPushButton* BitBtn3; // "重置密码"
    QAction* N1;          // pop-up "返回", Esc

protected:
    void showEvent(QShowEvent* event) override;

private:
    void enterInOld();
    void enterInNew();
    void enterInConfirm();
};
