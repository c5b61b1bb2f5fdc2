#pragma once

#include <QDialog>

class QComboBox;
class QLineEdit;
class QueryGrid;

// "新增套餐": composes a package: the fee items are searched by search code and category,
// and the highlighted one is added to the package at the price and quantity typed
// (cashier/packages.h). Up and Down move through the item list from any box but the
// category list.
class TFormxztc : public QDialog {
    Q_OBJECT
public:
    explicit TFormxztc(QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void listItems(const QString& code);
    void listLines();
    void takeItemPrice(); // an empty price box takes the highlighted item's sale price
    void moveInItems(int step);
    void addPackageItem(); // spSkinButton2Click, "设置>>>"
    void removeLine();     // spSkinButton3Click, "<<<取消"
    void nameEntered();

    QLineEdit* Edit1; // package name
    QLineEdit* Edit3; // price inside the package
    QLineEdit* Edit4; // quantity
    QLineEdit* Edit2; // search code
    QComboBox* ComboBox1;
    QueryGrid* DBGrid2; // fee items (qsfxm)
    QueryGrid* DBGrid1; // the package's lines (qtccx)
};
