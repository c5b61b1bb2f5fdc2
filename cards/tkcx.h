#pragma once

#include <QWidget>

class QComboBox;
class QLineEdit;
class QPushButton;
class QueryGrid;
class StatusPanels;

// "退卡查询": refunded cards by card number, payment method and card type, with their number
// and the amount paid back; exported as the grid shows them.
class TFormtkcx : public QWidget {
    Q_OBJECT
public:
    explicit TFormtkcx(QWidget* parent = nullptr);

    void queryRefunds(); // "查询"

    QLineEdit* Edit1;     // 卡号
    QComboBox* ComboBox2; // 收款方式
    QComboBox* ComboBox1; // 卡类型: those of the refunds
    QPushButton* BitBtn1; // 查询
    QPushButton* BitBtn2; // 导出Excel
    QPushButton* BitBtn3; // 返回
    QueryGrid* DBGrid1;
    StatusPanels* sb1;

    QSize sizeHint() const override { return {760, 520}; }
};
