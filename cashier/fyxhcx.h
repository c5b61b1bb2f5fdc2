#pragma once

#include "cashier/settlementform.h"

class QLineEdit;
class SettlementGrid;

// "会员消费查询": the member cards' consumption vouchers of a range of
// business days, of one card where typed, with the amounts summed; the lines of a voucher's
// bill; printed as "会员消息汇总表".
class TFormfyxhcx : public SettlementForm {
    Q_OBJECT
public:
    explicit TFormfyxhcx(QWidget* parent = nullptr);

    QLineEdit* Edit3;           // 卡号
    QPushButton* spSkinButton2; // 查询
    QPushButton* spSkinButton1; // 打印预览
    QPushButton* spSkinButton3; // 消费明细
    QPushButton* spSkinButton4; // 返回
    SettlementGrid* DBGrid1;

private:
    void queryVouchers();
    void showDetails();
};
