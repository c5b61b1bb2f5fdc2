#pragma once

#include "goods/goodscatalogue.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;

// The item dialog "编辑商品" of the goods catalogue: a new item, or a change of the unit,
// price and discount flag of an existing one (its number and name are then read-only).
// It stays open after each save for the next item.
class TFormxzsp : public QDialog {
    Q_OBJECT
public:
    explicit TFormxzsp(QWidget* owner = nullptr);

    // "修改": the boxes filled from the item; a flag other than "是"/"否" selects nothing.
    void showItem(const GoodsItem& item);

    QLineEdit* Edit1;     // 商品编号
    QLineEdit* Edit2;     // 商品名称
    QLineEdit* Edit3;     // 商品单位
    QLineEdit* Edit4;     // 商品单价
    QComboBox* ComboBox1; // 是否允许打折
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;

signals:
    void saved(); // the list shows the change

private:
    void saveGoodsItem();
};
