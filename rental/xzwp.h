#pragma once

#include "rental/lending.h"

#include <QDialog>
#include <optional>

class QLineEdit;
class QPushButton;

// The item dialog "物品信息" of the lendable items: a new item, or the unit and stock of an
// existing one. The code and name find the item; a code or name changed adds another item.
// After adding, it stays open for the next item; after changing one, it closes.
class TFormxzwp : public QDialog {
    Q_OBJECT
public:
    explicit TFormxzwp(QWidget* owner = nullptr);

    // "修改": the boxes filled from the item; the save then refuses when its stock changed meanwhile.
    void showItem(const lending::Item& item);

    QLineEdit* Edit1;     // 物品编号
    QLineEdit* Edit2;     // 物品名称
    QLineEdit* Edit3;     // 单位
    QLineEdit* Edit4;     // 库存数量
    QPushButton* BitBtn1; // 保存
    QPushButton* BitBtn2; // 取消

signals:
    void saved(); // the list shows the change

private:
    void saveItem();

    std::optional<lending::Item> shown_;
};
