#pragma once

#include "rental/receipts.h"
#include "rental/records.h"

#include <QWidget>

class DateBox;
class PhotoBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QueryGrid;
class StatusPanels;

// "消费明细查询": the consumption records of rides, count-card charges and manual
// consumptions, by date, card, type, operator, payment method and voided state, with their
// count and total; voiding a record and undoing the void, the record's receipt again in the
// print preview, and export.
class TFormkztcx : public QWidget {
    Q_OBJECT
public:
    explicit TFormkztcx(QWidget* parent = nullptr);

    DateBox* fromBox;     // Edit1 with BitBtn1
    DateBox* toBox;       // Edit2 with BitBtn2
    QLineEdit* Edit3;     // 会员卡号
    QComboBox* ComboBox1; // 卡类型
    QComboBox* ComboBox2; // 操作员: a name from the list or typed
    QComboBox* ComboBox3; // 收款方式
    QRadioButton* rb1;    // 所有
    QRadioButton* rb2;    // 未作废
    QRadioButton* rb3;    // 已作废
    QPushButton* BitBtn3; // 查询
    QPushButton* BitBtn4; // 消费作废
    QPushButton* BitBtn7; // 取消作废
    QPushButton* BitBtn9; // 重打票据: the receipt that fits the record
    QPushButton* BitBtn5; // 导出Excel
    QPushButton* BitBtn6; // 返回
    QPushButton* BitBtn8; // 读卡, not shown
    QueryGrid* DBGrid1;
    PhotoBox* Image1; // the renter's photo
    StatusPanels* sb1;

    // The reprint of the current record with one of the four reprint receipts.
    void reprintSettleReceipt(RideReceipt receipt);

private:
    void queryRecords();
    void showFigures();
    void rowChanged();
    void voidSettlement();
    void unvoidSettlement();
    void readCard();

    records::Select last_; // the statements of the last 查询
};
