#pragma once

#include <QWidget>

class QComboBox;
class QueryGrid;

// "欠款补交": the bills settled in arrears, by number; "预览" shows the bill's receipt as it
// stands, "补款" pays it later (TFormqrqkbj).
class TFormqkbj : public QWidget {
    Q_OBJECT
public:
    explicit TFormqkbj(QWidget* parent = nullptr);

    QComboBox* ComboBox1; // 欠款流水号: chosen, or typed (which lists every bill in arrears)
    QueryGrid* DBGrid1;

private:
    void fillNumbers();
    void ComboBox1Change();
    void spSkinButton4Click(); // 补款
    void spSkinButton2Click(); // 预览

    int chosen_ = -1; // the number chosen from the list; -1 when typed
};
