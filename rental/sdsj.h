#pragma once

#include <QDateTime>
#include <QDialog>

class DateBox;
class QPushButton;
class QTimeEdit;

// "锁定时间设置": the time at which a locked ride ends, a date and a time of day; today and
// the time of the moment it is shown, to the second.
class TFormsdsj : public QDialog {
    Q_OBJECT
public:
    explicit TFormsdsj(QWidget* parent = nullptr);

    // The date box and the time as one date-time; UserError when the box holds no date.
    QDateTime lockTime() const;

    DateBox* dateBox;               // Edit1 with its ">>>" BitBtn3
    QTimeEdit* DateTimePicker1;     // the time of day
    QPushButton *BitBtn1, *BitBtn2; // 确定 (Yes), 取消 (No)

protected:
    void showEvent(QShowEvent* event) override;
};
