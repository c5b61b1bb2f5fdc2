#pragma once

#include <QDialog>

class DateBox;
class QLineEdit;
class QPushButton;

// "清除批量发卡记录": deletes the batch-issued cards of a range of issue dates, after the
// operator confirmed how many (cards/cardbatch.cpp). Cards issued singly stay.
class TFormqctj : public QDialog {
    Q_OBJECT
public:
    explicit TFormqctj(QWidget* owner = nullptr);

    void purge(); // "确定"

    DateBox* fromDate; // Edit1 and its "选择" (BitBtn3)
    DateBox* toDate;   // Edit2 and its "选择" (BitBtn4)
    QLineEdit* Edit1;
    QLineEdit* Edit2;
    QPushButton* BitBtn1; // "确定"
    QPushButton* BitBtn2; // "取消"

protected:
    void showEvent(QShowEvent* event) override;
};
