#pragma once

#include <QWidget>

class DateBox;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QScrollBar;
class QSpinBox;
class QTimeEdit;
class SalesChart;

// 销售分析图示: the station cashier's takings before discount as bars, per business day of a
// period or per month of a range of months, to be zoomed, paged and saved as a bitmap.
class Txs_cptsfm : public QWidget {
    Q_OBJECT
public:
    explicit Txs_cptsfm(QWidget* parent = nullptr);

    DateBox* fromBox; // Edit1 with BitBtn7
    DateBox* toBox;   // Edit2 with BitBtn8
    QTimeEdit* dt1;
    QTimeEdit* dt2;
    QRadioButton* rb1; // 按日期
    QRadioButton* rb2; // 按月份
    QPushButton* spSkinButton4; // 查询统计
    QPushButton* spSkinButton1; // 返回
    SalesChart* DBChart1;       // by day
    SalesChart* DBChart2;       // by month
    QPushButton* BitBtn1;       // 放 大
    QPushButton* BitBtn2;       // 缩 小
    QPushButton* BitBtn6;       // 重 设
    QPushButton* BitBtn3;       // 保存&S
    QCheckBox* CheckBox1;       // 立体
    QScrollBar* ScrollBar2;     // depth in percent
    QComboBox* ComboBox1;       // 图形风格
    QCheckBox* CheckBox3;       // 标示1: the value marks
    QRadioButton* RadioButton6; // 全部
    QRadioButton* RadioButton7; // 部分
    QSpinBox* spinedit1;        // bars per page
    QCheckBox* CheckBox2;       // 最后页自动处理
    QLabel* Label3;             // page n/m页
    QPushButton* BFirstPage;
    QPushButton* ButtonPrevious;
    QPushButton* ButtonNext;
    QPushButton* BLastPage;

    SalesChart* currentChart() const;

private:
    QWidget* buildConditions();
    QWidget* buildControls();
    void connectControls();
    void showDaily();
    void showMonthly();
    void runQuery();
    void pageChange(SalesChart* chart);
    void savePicture();
};
