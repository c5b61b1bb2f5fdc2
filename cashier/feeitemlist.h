#pragma once

#include "cashier/feeitems.h"
#include "platform/grid/gridcolumn.h"

#include <QGroupBox>
#include <QList>

class QComboBox;
class QLineEdit;
class QPushButton;
class QueryGrid;

// The fee-item lists of the station cashier's windows: their columns, and the group of
// filter boxes of the query windows.

// 序号, 项目名称, 大类, 小类, 单位, 成本单价, 销售单价, the three flags when asked, 员工提成/元,
// 拼音检索码 when asked, 拼音检索码, and the hidden key.
QList<GridColumn> feeItemColumns(bool withFlags);

// "查询条件": 项目名称 Edit1, 拼音检索码 Edit2, 大类 ComboBox1 and 小类 ComboBox2 (editable, filled
// from their lists) and the button 查询 spSkinButton5.
class FeeItemFilterBox : public QGroupBox {
    Q_OBJECT
public:
    explicit FeeItemFilterBox(QWidget* parent);

    feeitems::Filter filter() const;
    QPushButton* searchButton() const { return search_; }

    // Lists the items the filters find in the grid; nothing found is said when asked.
    void list(QueryGrid& grid, bool tellNothingFound) const;

private:
    QLineEdit* Edit1;
    QLineEdit* Edit2;
    QComboBox* ComboBox1;
    QComboBox* ComboBox2;
    QPushButton* search_;
};
