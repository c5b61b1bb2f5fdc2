#pragma once

#include <QWidget>

class QueryGrid;

// "套餐设置": the packages and their lines; new packages are composed in TFormxztc.
class TFormtcsz : public QWidget {
    Q_OBJECT
public:
    explicit TFormtcsz(QWidget* parent = nullptr);

    QSize sizeHint() const override { return {860, 560}; }

private:
    void listPackages();
    void DBGrid1CellClick(); // the picked package's lines
    void addPackage();       // spSkinButton1Click, "新增套餐"
    void deletePackage();    // spSkinButton2Click, "删除套餐"
    void deleteLine();       // spSkinButton3Click, "删除一条记录"

    QueryGrid* DBGrid1; // packages (qtcml)
    QueryGrid* DBGrid2; // the package's lines (qtccx)
};
