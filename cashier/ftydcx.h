#pragma once

#include <QWidget>

class DateBox;
class QComboBox;
class QueryGrid;

// "预定查询": the reservations of a date range, of one station or all; "取消预定" (or a double
// click) cancels one, "打印预览" shows the reservation report (cashier/reservations.h).
class TFormftydcx : public QWidget {
    Q_OBJECT
public:
    explicit TFormftydcx(QWidget* parent = nullptr);

    DateBox* Edit1; // 日期从, with BitBtn1
    DateBox* Edit2; // 到, with BitBtn2
    QComboBox* cb1; // 台号名称, also typed
    QueryGrid* DBGrid1;

private:
    void queryReservations(); // spSkinButton2Click, "查询"
    void cancelReservation(); // spSkinButton3Click, "取消预定", and a double click
};
