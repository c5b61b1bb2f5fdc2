#pragma once

#include <QWidget>

class DateBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QueryGrid;
class StatusPanels;

// The goods bill query "商品消费查询": posted goods lines by date, card, stored value,
// settled state and operator, with their count and total; export, reprint of a bill's
// receipt, and the deletion of a whole bill by the super user.
class TFormspxhcxr : public QWidget {
    Q_OBJECT
public:
    explicit TFormspxhcxr(QWidget* parent = nullptr);

    DateBox* fromBox;     // Edit1 with BitBtn1
    DateBox* toBox;       // Edit2 with BitBtn2
    QLineEdit* Edit3;     // 会员卡号
    QComboBox* ComboBox1; // 是否储值卡
    QComboBox* ComboBox2; // 操作员
    QRadioButton* rb1;    // 所有
    QRadioButton* rb2;    // 未结账
    QRadioButton* rb3;    // 已结账
    QPushButton* BitBtn3; // 查询
    QPushButton* BitBtn5; // 导出Excel
    QPushButton* BitBtn9; // 重打印收银票据
    QPushButton* BitBtn4; // 删除整张商品消费单据
    QPushButton* BitBtn6; // 返回
    QueryGrid* DBGrid1;
    StatusPanels* sb1;

private:
    void queryGoodsBills();
    void deleteGoodsBill();
    void reprintGoodsBill();
};
