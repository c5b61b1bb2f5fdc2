#pragma once

#include <QWidget>

class DateBox;
class QPushButton;
class QueryGrid;
class StatusPanels;

// "生日查询": the members whose birthday ("MM-DD") falls between two days of the year, with
// their number; exported to a spreadsheet file.
class TFormsrcx : public QWidget {
    Q_OBJECT
public:
    explicit TFormsrcx(QWidget* parent = nullptr);

    void queryBirthdays();  // "查询"
    void exportBirthdays(); // "数据导出"

    DateBox* fromBox;     // Edit1 with ">>>": the picked day as "MM-DD"
    DateBox* toBox;       // Edit2
    QPushButton* BitBtn1; // 查询
    QPushButton* BitBtn2; // 数据导出
    QPushButton* BitBtn3; // 返回
    QPushButton* BitBtn4; // 帮助&H
    QueryGrid* DBGrid1;
    StatusPanels* sb1;

    QSize sizeHint() const override { return {640, 520}; }
};
