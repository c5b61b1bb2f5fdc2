#pragma once

#include <QWidget>

class DateBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QueryGrid;
class StatusPanels;

// "充值查询": the vouchers of card issues and top-ups by card, name, business date, payment
// method and card type, with the cash taken at issue, at top-up and in all; the printout
// "充值查询报表".
class TFormczcx : public QWidget {
    Q_OBJECT
public:
    explicit TFormczcx(QWidget* parent = nullptr);

    void queryTopUps();   // "查询"
    void previewTopUps(); // "查询预览"

    QLineEdit* Edit1;     // 卡号
    QLineEdit* Edit2;     // 客户名称
    DateBox* fromBox;     // Edit3 with "..."
    DateBox* toBox;       // Edit4 with "..."
    QComboBox* ComboBox2; // 收款方式
    QComboBox* ComboBox1; // 卡类型
    QPushButton* BitBtn1; // 查询
    QPushButton* BitBtn2; // 查询预览
    QPushButton* BitBtn3; // 返回
    QPushButton* BitBtn4; // 帮助&H
    QueryGrid* DBGrid1;
    StatusPanels* sb1;

    QSize sizeHint() const override { return {1000, 600}; }
};
