#pragma once

#include <QWidget>

class QLineEdit;
class QPushButton;

// "积分兑换": spends points of a member's card, found by its number or chip serial. The
// exchange is logged and the points taken off the card in one transaction
// (cards/pointsexchange.h).
class TFormjfdh : public QWidget {
    Q_OBJECT
public:
    explicit TFormjfdh(QWidget* parent = nullptr);

    void lookupExchangeCard(); // "查询", Enter in the card box
    void exchangePoints();     // "兑换", Enter in the remark

    QLineEdit* Edit1;     // card number or chip serial
    QLineEdit* Edit3;     // name
    QLineEdit* Edit4;     // phone
    QLineEdit* Edit5;     // address, not shown
    QLineEdit* Edit6;     // available points
    QLineEdit* Edit7;     // points to exchange
    QLineEdit* Edit8;     // remark
    QPushButton* BitBtn1; // 查询
    QPushButton* BitBtn2; // 兑换
    QPushButton* BitBtn3; // 返回

protected:
    void showEvent(QShowEvent* event) override;

private:
    void forgetCard(); // the card box was edited: what is shown belongs to another card

    QString khkh_; // the number of the card found
};
