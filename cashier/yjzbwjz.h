#pragma once

#include "cashier/reversal.h"

#include <QWidget>
#include <optional>

class DateBox;
class QLabel;
class QLineEdit;
class QueryGrid;

// "已结帐单置未结帐": finds a settled bill by its number (its lines narrowed by a date range)
// and puts the bill under view back to unsettled (cashier/reversal.h).
class TFormyjzbwjz : public QWidget {
    Q_OBJECT
public:
    explicit TFormyjzbwjz(QWidget* parent = nullptr);

    QLineEdit* Edit1; // 结帐单号
    DateBox* Edit2;   // 消费日期从, with BitBtn1
    DateBox* Edit3;   // 到, with BitBtn2
    QLabel* lcth;     // 餐台号
    QLabel* lhj;      // 实收金额
    QLineEdit* Edit4; // 记帐方式
    QLineEdit* Edit5; // 优惠金额
    QLabel* Label8;
    QLineEdit* Edit6; // 会员卡号 / 单位编号
    QLineEdit* Edit7; // 赠卷金额
    QLabel* l8;
    QLineEdit* Edit8; // 卡余额不足补收金额
    QLineEdit* Edit9; // 发票金额
    QLabel* Label11;
    QLineEdit* Edit10; // 会员余额
    QueryGrid* DBGrid1;

private:
    void findSettledBill();  // spSkinButton3Click, "查询"
    void reopenSettledBill(); // spSkinButton1Click, "置未结帐状态"
    void showPanel(const reversal::View& view);
    void clearPanel();

    std::optional<reversal::View> view_; // the bill under view
    reversal::Filter filter_;
};
