#pragma once

#include <QWidget>

class DateBox;
class QComboBox;
class QLineEdit;
class QPushButton;

// "批量发卡管理(临时卡批量发卡)": issues temporary cards for a whole range of card numbers at
// once (cards/cardbatch.cpp), and opens the purge of batch cards by issue date (TFormqctj).
class TFormplfkgl : public QWidget {
    Q_OBJECT
public:
    explicit TFormplfkgl(QWidget* parent = nullptr);

    void issueBatch(); // "开始批量生成"
    void openPurge();  // "清除批量发卡记录"

    QComboBox* ComboBox1; // card type
    QComboBox* ComboBox2; // charging item
    QLineEdit* Edit1;     // first card number
    QLineEdit* Edit2;     // last card number
    QLineEdit* Edit4;     // the numbers' length
    DateBox* issueDate;   // Edit3 and its "选择" (BitBtn3)
    QLineEdit* Edit3;
    QPushButton* BitBtn1; // "开始批量生成"
    QPushButton* BitBtn4; // "清除批量发卡记录"
    QPushButton* BitBtn2; // "返回"

protected:
    void showEvent(QShowEvent* event) override;

private:
    void prepare(); // when the window opens: the lists and today's date

    bool prepared_ = false;
};
