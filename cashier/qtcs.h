#pragma once

#include <QWidget>

class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
namespace basedata {
struct PickList;
}

// "其它参数设置": the station cashier's pick lists (station types, units, waiters' posts and
// departments, fee-item sub-categories), the meal periods, the receipt header and margin,
// the manual-discount password and the stock mode. Every save acts at once (cashier/basedata.h).
class TFormqtcs : public QWidget {
    Q_OBJECT
public:
    explicit TFormqtcs(QWidget* parent = nullptr);

    QSize sizeHint() const override { return {900, 620}; }

private:
    QGroupBox* pickListGroup(const char* caption, const char* label, QComboBox* list, const char* saveName,
                             const char* deleteName, const basedata::PickList& table);
    QGroupBox* mealGroup();
    QGroupBox* printGroup();
    QGroupBox* hourGroup();
    QGroupBox* passwordGroup();
    QGroupBox* stockGroup();
    void FormShow();
    void refill(QComboBox* list, const basedata::PickList& table);
    void cb5Change();
    void saveMealPeriod();  // spSkinButton10Click
    void savePrintHeader(); // spSkinButton12Click
    void saveHourRule();    // spSkinButton13Click
    void savePassword();    // spSkinButton14Click
    void saveStockMode();   // spSkinButton17Click

    QComboBox* cb1;
    QComboBox* cb2;
    QComboBox* cb3;
    QComboBox* cb4;
    QComboBox* cb7;
    QComboBox* cb5;
    QLineEdit* esj1;
    QLineEdit* esj2;
    QLineEdit* Edit1;
    QLineEdit* Edit2;
    QLineEdit* Edit7;
    QLineEdit* Edit3;
    QLineEdit* Edit4;
    QLineEdit* Edit5;
    QRadioButton* rb1;
    QRadioButton* rb2;
};
