#pragma once

#include <QWidget>

class TableGrid;

// "签单单位设置": the signing units that may sign a station bill, each with its discount rate,
// edited in the grid. Every new row passes the data module's check of qddwb (number and name
// given, name not taken, an empty rate is 10).
class TFormqddw : public QWidget {
    Q_OBJECT
public:
    explicit TFormqddw(QWidget* parent = nullptr);

private:
    void FormShow();
    void addUnit();    // spSkinButton1Click, "新增"
    void deleteUnit(); // spSkinButton2Click, "删除"
    void save();       // spSkinButton3Click, "保存"
    void findUnit();   // spSkinButton5Click, "查询"

    TableGrid* DBGrid1;
};
