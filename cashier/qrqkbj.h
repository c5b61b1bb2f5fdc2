#pragma once

#include "cashier/laterpaymentform.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;

// "欠款补交": pays a bill settled in arrears later, by any mode that takes money, a member card
// included (its discount, points and stored value as at the checkout), and shows its receipt.
// The card and signing-unit boxes show the bill at their rate, computed in memory.
class TFormqrqkbj : public LaterPaymentDialog {
    Q_OBJECT
public:
    TFormqrqkbj(const resettle::ShownBill& bill, QWidget* parent);

    QGroupBox* pqd;
    QComboBox* ComboBox2; // 签单单位
    QLineEdit* Edit13;    // unit: 折扣后总金额
    QGroupBox* fy;
    QLineEdit* Edit8;  // 会员卡号
    QLineEdit* Edit9;  // 会员密码
    QLineEdit* Edit10; // holder
    QLabel* Label10;
    QLineEdit* Edit11; // 余额 / 收到
    QLineEdit* Edit12; // card: 折扣后总金额
    QLabel* Label14;
    QLineEdit* edit14; // card: 应找

protected:
    void ComboBox1Change() override;
    void addCard(resettle::Request& request) override;
    const QLineEdit* receivedOnCard() const override { return Edit11; }
    void finished() override;

private:
    void Edit8Exit(); // previewCardDiscount
    void Edit11Change();
    void ComboBox2Change(); // previewUnitDiscount
};
