#pragma once

#include <QWidget>

class PickListDelegate;
class TableGrid;

// "收费项目设置": the fee items edited in the grid. Every post runs the data module's check of
// sfxmb, which also keeps the item's stock row (cashier/feeitems.h).
class TFormsfxm : public QWidget {
    Q_OBJECT
public:
    explicit TFormsfxm(QWidget* parent = nullptr);

private:
    void FormShow();
    void addItem();    // spSkinButton1Click, "新增"
    void deleteItem(); // spSkinButton2Click, "删除"
    void save();       // spSkinButton3Click, "保存"
    void findItem();   // spSkinButton4Click, "查询"
    void clearItems(); // spSkinButton6Click, "清空项目"
    void toggled(const QString& field);

    TableGrid* DBGrid1;
    PickListDelegate* mainCategories_;
    PickListDelegate* subCategories_;
    PickListDelegate* units_;
};
