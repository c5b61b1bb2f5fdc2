#pragma once

#include <QDialog>

class QLineEdit;

// "请输入密码": asks for the password that allows a manual discount at checkout. It checks
// nothing itself; an empty box is refused with "密码不能为空！".
class TForminputbox : public QDialog {
    Q_OBJECT
public:
    explicit TForminputbox(QWidget* parent = nullptr);

    // What was typed when it was closed with "确定"; empty when it was left with "返回".
    const QString& inputBoxPassword() const { return password_; }

    QLineEdit* Edit1;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void confirm(); // BitBtn1Click

    QString password_;
};
