#pragma once

#include "goods/goodslines.h"

#include <QDialog>

class QLineEdit;
class QPushButton;

// The line edit dialog of the goods bill: the price, quantity and amount after discount of
// one line. The line keeps its discount; its amount is price × quantity.
class TFormxgyh : public QDialog {
    Q_OBJECT
public:
    explicit TFormxgyh(QWidget* owner = nullptr);

    void showLine(const GoodsLine& line);
    // The values confirmed with "确定".
    double price() const { return price_; }
    double quantity() const { return quantity_; }
    double discountedAmount() const { return discounted_; }

    QLineEdit* Edit1; // 商品编号
    QLineEdit* Edit2; // 商品名称
    QLineEdit* Edit3; // 商品单位
    QLineEdit* Edit7; // 折扣
    QLineEdit* Edit4; // 商品单价
    QLineEdit* Edit5; // 商品数量
    QLineEdit* Edit8; // 消费金额
    QLineEdit* Edit6; // 优惠后金额
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;

private:
    void computeEditedLineAmounts();
    void confirm();

    double zk_ = 10;
    double price_ = 0;
    double quantity_ = 0;
    double discounted_ = 0;
};
