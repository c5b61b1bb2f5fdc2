#pragma once

#include <QWidget>

class DateBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QueryGrid;

// "积分明细查询": the points rows of the member cards (js_jfb) by card number, day and
// voided state; the card number can be read from a Mifare card.
class TFormjfmxcx : public QWidget {
    Q_OBJECT
public:
    explicit TFormjfmxcx(QWidget* parent = nullptr);

    DateBox* fromBox;                                   // 日期从: Edit1 with BitBtn6
    DateBox* toBox;                                     // 到: Edit2 with BitBtn7
    QLineEdit* Edit3;                                   // 会员卡号
    QRadioButton *rb1, *rb2, *rb3;                      // 所有, 未作废, 已作废
    QPushButton *BitBtn1, *BitBtn2, *BitBtn3, *BitBtn4; // 查询, 导出Excel, 返回, 读卡
    QueryGrid* DBGrid1;

private:
    void query();
    void readCard();
};
