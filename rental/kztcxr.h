#pragma once

#include <QWidget>

class PhotoBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QueryGrid;
class StatusPanels;

// "卡状态查询": the cards with the fee their running ride has cost so far. From the list the
// operator locks a running ride at a chosen time (the customer left without swiping: the
// ride ends then), removes a lock, or cancels a start (logged; the cancelled starts are
// listed by "计时取消查询"). Nothing is listed before "查询", which prices the running rides
// first.
class TFormkztcxr : public QWidget {
    Q_OBJECT
public:
    explicit TFormkztcxr(QWidget* parent = nullptr);

    QLineEdit* Edit1;              // 会员卡号或姓名或电话
    QComboBox* ComboBox1;          // 卡类型
    QRadioButton *rb1, *rb2, *rb3; // 所有, 开始计时, 未开始记时
    QComboBox* ComboBox2;          // 收款方式: only while 开始计时 is chosen
    QPushButton* BitBtn1;          // 查询
    QPushButton* BitBtn2;          // 导出Excel
    QPushButton* BitBtn3;          // 返回
    QPushButton* BitBtn4;          // 开始计时取消
    QPushButton* BitBtn5;          // 锁定此卡
    QPushButton* BitBtn6;          // 取消锁定
    QPushButton* BitBtn7;          // 计时取消查询
    QPushButton* Button1;          // hidden: prices the running rides
    QueryGrid* DBGrid1;
    PhotoBox* Image1;
    StatusPanels* sb1;

private:
    void radioClicked();
    bool recomputeRunningFees();
    void queryCards();
    void rowClicked();
    void lockSession();
    void unlockSession();
    void cancelSessionStart();
    void showCancelledStarts();
};
