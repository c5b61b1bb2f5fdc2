#pragma once

#include <QWidget>

class DateBox;
class QPushButton;
class QueryGrid;

// The operator log query "操作员日志查询": the exit records of the operator log for a range of
// days, and emptying the whole log. Card swipes stay allowed while it is open.
class TFormrzcx : public QWidget {
    Q_OBJECT
public:
    explicit TFormrzcx(QWidget* parent = nullptr);

    DateBox* fromBox;     // Edit1 with BitBtn3
    DateBox* toBox;       // Edit2 with BitBtn4
    QPushButton* BitBtn1; // 查询
    QPushButton* BitBtn2; // 返回
    QPushButton* BitBtn5; // 清除数据: hidden in the shipped window
    QueryGrid* DBGrid1;   // rzcx

private:
    void queryOperatorLog();
    bool listOperatorLog(); // false when the range holds no row
    void clearOperatorLog();
};
