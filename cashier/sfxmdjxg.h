#pragma once

#include <QWidget>

class FeeItemFilterBox;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QueryGrid;

// "收费项目价格批量调整": the sale or cost price of the fee items a query finds, raised or
// lowered by a percentage (cashier/priceadjust.h).
class TFormsfxmdjxg : public QWidget {
    Q_OBJECT
public:
    explicit TFormsfxmdjxg(QWidget* parent = nullptr);

private:
    void FormShow();
    void chooseDirection(bool up); // rb1Click, rb2Click
    void adjustFeeItemPrices();    // spSkinButton3Click, "开始调整"

    FeeItemFilterBox* filters_; // Edit1, Edit2, ComboBox1, ComboBox2 and 查询 spSkinButton5
    QComboBox* ComboBox3;
    QRadioButton* rb1;
    QRadioButton* rb2;
    QLabel* upCaption_;
    QLabel* downCaption_;
    QLineEdit* Edit3;
    QLineEdit* Edit4;
    QCheckBox* cb1;
    QueryGrid* DBGrid1;
};
