#pragma once

#include <QWidget>

class DateBox;
class QCheckBox;
class QPushButton;

// System initialisation "系统初始化": empties the chosen groups of business tables for good,
// consumption up to a chosen day (logic in shell/initialisation.h).
class TFormcsh : public QWidget {
    Q_OBJECT
public:
    explicit TFormcsh(QWidget* parent = nullptr);

    QCheckBox* CheckBox1; // 办理新卡表
    QCheckBox* CheckBox2; // 充值凭证表
    QCheckBox* CheckBox3; // 换号和挂失补办
    QCheckBox* CheckBox4; // 消费表
    DateBox* dateBox;     // Edit1 with BitBtn3 "..."
    QPushButton* BitBtn1; // 初始化&S
    QPushButton* BitBtn2; // 关闭&C

private:
    void initialiseSystem();
};
