#pragma once

#include "rental/manualcharge.h"

#include <QWidget>

class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

// "手工消费": charges an amount that is not timed to a card found by its number, chip serial
// or phone. A stored-value card pays it from its value, any other card at the desk; the amount
// is reduced by the card's discount, points are booked, and the receipt is previewed when
// printing on swipe is set.
class TFormsgxh : public QWidget {
    Q_OBJECT
public:
    explicit TFormsgxh(QWidget* parent = nullptr);

    QRadioButton* rb1;    // 储值卡(会员卡)
    QRadioButton* rb2;    // 临时卡
    QLineEdit* Edit1;     // 卡号
    QPushButton* BitBtn5; // ">>>": the lookup
    QLineEdit* Edit2;     // 姓名
    QLineEdit* Edit3;     // 卡折扣
    QLineEdit* Edit4;     // 卡类型
    QLineEdit* Edit5;     // 卡中余额
    QLineEdit* Edit6;     // 消费金额
    QLineEdit* Edit7;     // 优惠后金额
    QComboBox* ComboBox1; // 收款方式
    QLineEdit* Edit8;     // 备注说明
    QPushButton* BitBtn1; // 保存
    QPushButton* BitBtn2; // 返回
    QPushButton* BitBtn3; // 报表设计
    QPushButton* prt;     // hidden: the receipt of what the boxes show

protected:
    void showEvent(QShowEvent* event) override;

private:
    void lookUpManualCard();
    void Edit6Change();
    void saveManualConsumption();
    void printManualReceipt();
    // Tells what is missing first: the card number, the payment method.
    bool cardAndMethodGiven();
    // Puts the defaults into the empty boxes and reads them; throws UserError for a box that
    // is not a number.
    ManualConsumptionInput readBoxes();
};
