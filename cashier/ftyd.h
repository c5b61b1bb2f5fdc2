#pragma once

#include "cashier/reservations.h"

#include <QWidget>

class DateBox;
class QComboBox;
class QLineEdit;

// "餐台预定": reserves a station for a meal period of a day (cashier/reservations.h).
class TFormftyd : public QWidget {
    Q_OBJECT
public:
    explicit TFormftyd(QWidget* parent = nullptr);

    QComboBox* cb1;   // 预定餐台号
    QLineEdit* Edit1; // 人数
    DateBox* Edit2;   // 登记时间: the day, with BitBtn1
    QLineEdit* esj;   // and the time, "HH:MM"
    QComboBox* cb2;   // 预定餐次
    QLineEdit* Edit3; // 联系方式
    QLineEdit* Edit4; // 备注

private:
    void reserveStation(); // spSkinButton5Click, "预定"

    QList<reservations::Station> stations_;
};
