#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

// "优惠" of the cashier list: an operator allowed to grant discounts gives the code and password
// and the amount; an amount within that operator's limit is kept in the setting stryfje
// (cashier/discountgrant.h).
class TFormsgyh : public QDialog {
    Q_OBJECT
public:
    explicit TFormsgyh(QWidget* parent = nullptr);

    QLineEdit* Edit1; // 具有优惠权限操作员编号
    QLineEdit* Edit2; // 操作密码
    QLineEdit* Edit3; // 优惠金额

protected:
    void showEvent(QShowEvent* event) override;

private:
    void grant(); // spSkinButton1Click, "确定"

    QPushButton* spSkinButton1;
};
