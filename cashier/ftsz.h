#pragma once

#include <QWidget>

class PickListDelegate;
class QComboBox;
class QLineEdit;
class TableGrid;

// "餐台设置": the stations, made one by one in the grid or in batches of numbers, edited in
// the grid, deleted and cleared (cashier/stations.h). Every new row passes the data module's
// check of ftb.
class TFormftsz : public QWidget {
    Q_OBJECT
public:
    explicit TFormftsz(QWidget* parent = nullptr);

private:
    void FormShow();
    void generateStations(); // spSkinButton2Click, "开始生成"
    void addStation();       // spSkinButton1Click, "新增"
    void deleteStation();    // spSkinButton3Click, "删除一条"
    void save();             // spSkinButton4Click, "保存"
    void clearStations();    // spSkinButton6Click, "清空餐台"
    void reopen();

    QLineEdit* Edit1;
    QLineEdit* Edit2;
    QComboBox* ComboBox1;
    QComboBox* cb2;
    TableGrid* DBGrid1;
    PickListDelegate* types_;
};
