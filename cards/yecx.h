#pragma once

#include <QWidget>

class DateBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QueryGrid;
class StatusPanels;

// "余额查询": balances and points of the cards by card, name, issue date and card type, in the
// order chosen, with the total paid in and the total balance; the printout "余额查询报表".
class TFormyecx : public QWidget {
    Q_OBJECT
public:
    explicit TFormyecx(QWidget* parent = nullptr);

    void queryBalances(); // "查询", Enter in the last date box
    void printBalances(); // "打印"

    QLineEdit* Edit1;           // 卡号
    QLineEdit* Edit2;           // 客户名称
    DateBox* fromBox;           // Edit3 with "..."
    DateBox* toBox;             // Edit4
    QComboBox* ComboBox1;       // 卡类型
    QRadioButton* RadioButton1; // 排序: 卡号
    QRadioButton* RadioButton2; // 总充值
    QRadioButton* RadioButton3; // 余额
    QRadioButton* RadioButton4; // 办卡日期
    QPushButton* BitBtn1;       // 查询
    QPushButton* BitBtn2;       // 打印
    QPushButton* BitBtn3;       // 返回
    QPushButton* BitBtn4;       // 帮助&H
    QueryGrid* DBGrid1;
    StatusPanels* sb1;

    QSize sizeHint() const override { return {900, 600}; }
};
