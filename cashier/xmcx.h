#pragma once

#include <QWidget>

class FeeItemFilterBox;
class QueryGrid;

// "收费项目查询": the fee items found by name, search code and categories, exported to a
// spreadsheet file, or deleted one at a time with their stock row.
class TFormxmcx : public QWidget {
    Q_OBJECT
public:
    explicit TFormxmcx(QWidget* parent = nullptr);

private:
    void exportRows(); // spSkinButton1Click, "导出Excel"
    void deleteItem(); // spSkinButton3Click, "单条删除"

    FeeItemFilterBox* filters_; // Edit1, Edit2, ComboBox1, ComboBox2 and 查询 spSkinButton5
    QueryGrid* DBGrid1;
};
