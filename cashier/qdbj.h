#pragma once

#include <QWidget>

class QComboBox;
class QueryGrid;

// "签单补交": the signed bills of the signing unit chosen; "补款" pays the bill picked later
// (Tformqrjzbj).
class TFormqdbj : public QWidget {
    Q_OBJECT
public:
    explicit TFormqdbj(QWidget* parent = nullptr);

    QComboBox* ComboBox1; // 挂帐单位
    QueryGrid* DBGrid1;

private:
    void ComboBox1Change();    // lists the unit's signed bills
    void spSkinButton4Click(); // 补款
};
