#pragma once

#include <QDialog>
#include <QString>

class DateBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QueryGrid;

enum class LendingPage { Lending, Return };

// Where the lending window opens, told by whoever opens it: the main window opens the lending
// page with an empty list; a ride start the lending page with the card's loans of the last days;
// a ride settlement the return page with every loan of the card still out.
struct LendingOpening {
    LendingPage page = LendingPage::Lending;
    QString khkh; // the ride dialog's card; empty from the main window
};

// "物品借出与归还管理": lends lendable items to card holders, takes them back and lists the
// loans, on three pages. Always run modally. The rules are in rental/lending.cpp.
class TFormjcghcx : public QDialog {
    Q_OBJECT
public:
    explicit TFormjcghcx(QWidget* owner = nullptr, const LendingOpening& opening = {});

    QTabWidget* pg1;
    QWidget *TabSheet1, *TabSheet2, *TabSheet3;

    // 物品借出管理
    QLineEdit* Edit1;     // 卡号: Enter looks the card up
    QLineEdit* Edit2;     // 名称
    QLineEdit* Edit3;     // 物品编号: Enter searches the items
    QLineEdit* Edit4;     // 物品名称
    QLineEdit* Edit5;     // 单位
    QLineEdit* Edit6;     // 借出数量
    QLineEdit* Edit11;    // hidden: the chip serial of the card looked up
    QLineEdit* Edit12;    // hidden: the card a ride start passed in
    QPushButton* BitBtn1; // ">>>" card lookup, shown while the card box has the focus
    QPushButton* BitBtn2; // ">>>" item search, shown while the item code box has the focus
    QPushButton* BitBtn3; // 输入完一行确定
    QPushButton* BitBtn4; // 删除一行
    QPushButton* BitBtn5; // 重填一行
    QPushButton* BitBtn6; // 刷新数据
    QPushButton* BitBtn7; // 返回
    QueryGrid* DBGrid1;

    // 物品归还管理
    QLineEdit* Edit7;      // 卡号或ID号
    QPushButton* BitBtn8;  // 查询
    QPushButton* BitBtn9;  // 归还
    QPushButton* BitBtn10; // 导出Excel
    QPushButton* BitBtn11; // 返回
    QueryGrid* DBGrid2;

    // 借出和归还查询
    QLineEdit* Edit8;      // 卡号或ID号
    QComboBox* ComboBox1;  // 是否归还
    DateBox* dateFrom;     // Edit9 with its ">>>" BitBtn12
    DateBox* dateTo;       // Edit10 with its ">>>" BitBtn13
    QPushButton* BitBtn14; // 查询
    QPushButton* BitBtn15; // 导出Excel
    QPushButton* BitBtn16; // 返回
    QueryGrid* DBGrid3;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildLendingPage();
    QWidget* buildReturnPage();
    QWidget* buildQueryPage();
    void open(const LendingOpening& opening);

    // Lending page (jcghcxpages.cpp)
    void lookupCard();
    void lookupItem();
    void lendItem();
    void deleteLoanRow();
    void clearLendingBoxes();
    void showRecentLoans();
    // Return page
    void searchOpenLoans();
    void returnItem();
    // Query page
    void queryLoans();
};

// The ride dialogs' "物品借出" and "物品归还": the window owned by the dialog, on the page
// asked for, for the dialog's card; run modally and destroyed.
void runLending(QWidget* owner, LendingPage page, const QString& khkh);
