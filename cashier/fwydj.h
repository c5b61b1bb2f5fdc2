#pragma once

#include <QWidget>

class PickListDelegate;
class TableGrid;

// "服务员登记": the waiters edited in the grid. Every post runs the data module's check of
// fwydjb (unique name, search code).
class TFormfwydj : public QWidget {
    Q_OBJECT
public:
    explicit TFormfwydj(QWidget* parent = nullptr);

private:
    void FormShow();
    void addWaiter();    // spSkinButton1Click, "新增"
    void deleteWaiter(); // spSkinButton2Click, "删除"
    void save();         // spSkinButton3Click, "保存"

    TableGrid* DBGrid1;
    PickListDelegate* posts_;
    PickListDelegate* departments_;
};
