#pragma once

#include <QWidget>

class DateBox;
class QPushButton;
class QueryGrid;
class StatusPanels;

// "换车查询": the vehicle changes of a range of days (the last 7 as it opens), with the
// deletion of single entries and the export.
class TFormhccx : public QWidget {
    Q_OBJECT
public:
    explicit TFormhccx(QWidget* parent = nullptr);

    DateBox* fromBox;                                   // 日期从: Edit1 with BitBtn5
    DateBox* toBox;                                     // 到: Edit2 with BitBtn6
    QPushButton *BitBtn1, *BitBtn2, *BitBtn3, *BitBtn4; // 查询, 删除, 导出Excel, 返回
    QueryGrid* DBGrid1;
    StatusPanels* sb1;

private:
    void query();
    void deleteChange();
};
