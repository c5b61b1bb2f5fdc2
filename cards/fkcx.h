#pragma once

#include "cards/cardqueries.h"

#include <QWidget>

class DateBox;
class PhotoBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QueryGrid;
class StatusPanels;

// "办理卡新查询": the cards issued, by card number, issue date, operator, birthday, branch
// and card type, with their number; the member's photo on a click; the member export and
// the printout "发卡报表". It opens listing every card.
class TFormfkcx : public QWidget {
    Q_OBJECT
public:
    explicit TFormfkcx(QWidget* parent = nullptr);

    void queryCards();  // "查询"
    void printCards();  // "打印"
    void exportCards(); // "导出会员"
    void showPhoto();   // a click on a row

    QLineEdit* Edit1;     // 卡号
    DateBox* fromBox;     // Edit2 "办卡日期>=" with "..."
    DateBox* toBox;       // Edit3 "<="
    QLineEdit* Edit6;     // 分店
    QComboBox* ComboBox1; // 卡类型
    QLineEdit* Edit5;     // 生日
    QLineEdit* Edit4;     // 操作员
    QPushButton* BitBtn1; // 查询
    QPushButton* BitBtn2; // 打印
    QPushButton* BitBtn3; // 导出会员
    QPushButton* BitBtn4; // 返回
    PhotoBox* Image1;
    QueryGrid* DBGrid1;
    StatusPanels* sb1;

    QSize sizeHint() const override { return {1000, 620}; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    cardqueries::IssueFilter filter() const; // the boxes as they stand
    bool birthdayOk();
    cardqueries::Select
        listed_; // the statements of the list shown // the birthday box holds nothing or five characters
    bool checkingBirthday_ = false;
};
