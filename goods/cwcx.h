#pragma once

#include "goods/financetotals.h"

#include <QWidget>
#include <array>
#include <optional>

class DateBox;
class QComboBox;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTimeEdit;

// The financial statistics "财务统计": the takings, refunds and net income of a period by
// payment method, for every operator or one, and their printed summary.
class TFormcwcx : public QWidget {
    Q_OBJECT
public:
    explicit TFormcwcx(QWidget* parent = nullptr);

    DateBox* fromBox; // Edit1 with BitBtn4
    QTimeEdit* dtp1;
    DateBox* toBox; // Edit2 with BitBtn5
    QTimeEdit* dtp2;
    QComboBox* ComboBox2; // 操作员
    QPushButton* BitBtn1; // 统计
    QPushButton* BitBtn2; // 打印
    QPushButton* BitBtn6; // 报表设计
    QPushButton* BitBtn3; // 返回
    QProgressBar* pg1;
    QLineEdit* edit(int n) const { return edits_[n]; } // the result boxes Edit3..Edit35

private:
    QWidget* buildConditions();
    QWidget* buildResults();
    FinancePeriod periodOnScreen() const;
    void computeFinanceTotals();
    void showTotals(const FinanceTotals& t);
    void printFinanceReport();

    std::array<QLineEdit*, 36> edits_{};
    std::optional<FinancePeriod> shownPeriod_; // the period and operator of the figures shown
};
