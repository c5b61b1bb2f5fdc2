#pragma once

#include <QWidget>

class DateBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QueryGrid;
class StatusPanels;

// "积分兑换查询": points exchanges by date, card and state, with the points in all; the
// printout "积分兑换明细表"; the reversal of an exchange ("兑换冲正").
class TFormjfdhcx : public QWidget {
    Q_OBJECT
public:
    explicit TFormjfdhcx(QWidget* parent = nullptr);

    void queryExchanges();   // "查询"
    void reverseExchange();  // "兑换冲正"
    void previewExchanges(); // "打印预览"

    DateBox* fromBox;     // Edit1 with its ">>>"
    DateBox* toBox;       // Edit2
    QLineEdit* Edit3;     // 会员卡号
    QRadioButton* rb1;    // 正常
    QRadioButton* rb2;    // 作废
    QPushButton* BitBtn1; // 查询
    QPushButton* BitBtn2; // 打印预览
    QPushButton* BitBtn3; // 兑换冲正
    QPushButton* BitBtn4; // 返回
    QueryGrid* DBGrid1;
    StatusPanels* sb1;

private:
    // The list and its total; a query that finds nothing says so unless it is quiet.
    void runQuery(bool quiet);
};
