#pragma once

#include <QDialog>

class QPushButton;
class QueryGrid;

// The supplier picker of the stock-in sheet: the suppliers (gysmcb) in their order; Enter or
// 确定 takes the current one, 返回 none.
class TFormgysmc : public QDialog {
    Q_OBJECT
public:
    explicit TFormgysmc(QWidget* owner = nullptr);

    // The supplier taken (empty when none was).
    QString pickedSupplier() const { return picked_; }

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void take(); // BitBtn1Click, DBGrid1KeyPress

    QueryGrid* DBGrid1;
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;
    QString picked_;
};
