#pragma once

#include "cashier/checkout.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

// "消费结帐": settles the work lines of the picked stations by one of the payment modes, with a
// discount amount, an invoice amount, a manual discount (after its password), a signing unit
// or a member card (cashier/checkout.h), and shows the station receipt. What the dialog shows
// while the cashier chooses is computed in memory; only "确定" writes.
class TFormqrjz : public QDialog {
    Q_OBJECT
public:
    explicit TFormqrjz(QWidget* parent = nullptr);

    // The one-shot initialisation 500 ms after the dialog is shown: mode 0 chosen.
    void Timer1Timer();

    QComboBox* ComboBox1; // 结帐方式
    QLineEdit* Edit5;     // 消费金额合计
    QLabel* Label6;
    QLineEdit* Edit7; // 优惠金额 / 其中赠卷金额
    QLineEdit* Edit1; // 收到
    QLineEdit* Edit2; // 应找
    QCheckBox* cb1;   // 客户要发票开
    QLineEdit* Edit3; // invoice amount
    QLabel* Label4;
    QCheckBox* cb2;    // 手动折扣
    QLineEdit* Edit15; // manual rate
    QLabel* Label13;
    QLabel* LTS;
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
    QLabel* Label5;
    QLineEdit* edit14; // card: 应找
    QLineEdit* Edit4;  // first picked station: name
    QLineEdit* Edit6;  // and number
    QPushButton* spSkinButton5;
    QPushButton* spSkinButton1;
    QTimer* Timer1;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildLayout();
    void ComboBox1Change();
    void showReceivedAndChange(bool shown);
    void Edit1Change();
    void Edit8Exit(); // previewCardDiscount
    void Edit11Change();
    void ComboBox2Change(); // previewUnitDiscount
    void cb2Click();        // authoriseManualDiscount
    void Edit15Change();    // applyManualDiscount
    void checkoutBill();    // spSkinButton5Click
    void manualOff();
    std::optional<double> typedManualRate() const;
    double payable() const;
    bool buildRequest(checkout::Request& request);

    checkout::ShownBill bill_;
    int mode_ = -1;
};
