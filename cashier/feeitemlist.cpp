/*
 * Supplies the column layout of the fee-item grids and a group box that turns its four filter
 * boxes into a feeitems::Filter and runs it on a grid. The box fills its category choices once,
 * when it is built, and reads its fields anew at each search. Statement and bound values both come
 * from feeitems, which keeps the two in step.
 */
#include "cashier/feeitemlist.h"

#include "cashier/basedata.h"
#include "cashier/stationform.h"
#include "platform/dialogs/dialogs.h"
#include "platform/grid/querygrid.h"
#include "shell/dbware.h"
#include "shell/formparts.h"
#include "shell/guarded.h"
#include "shell/namedbutton.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

QList<GridColumn> feeItemColumns(bool withFlags) {
    QList<GridColumn> columns = {{"xh", "序号", 50, false, ColumnKind::Number, true},
                                 {"xmmc", "项目名称", 160, false, ColumnKind::Text},
                                 {"dl", "大类", 90, false, ColumnKind::Text},
                                 {"xl", "小类", 90, false, ColumnKind::Text},
                                 {"dw", "单位", 60, false, ColumnKind::Text},
                                 {"cbdj", "成本单价", 80, false, ColumnKind::Money},
                                 {"yhhdj", "销售单价", 80, false, ColumnKind::Money}};
    // The optional columns go in before the search code, so pyjsm and the hidden iid stay last in
    // both layouts.
    if (withFlags)
        columns << GridColumn{"sfcykc", "是否参与库存", 90, false, ColumnKind::Bool}
                << GridColumn{"sfcyjf", "是否参与积分", 90, false, ColumnKind::Bool}
                << GridColumn{"sfcyyf", "是否参与折扣", 90, false, ColumnKind::Bool}
                << GridColumn{"ygtc", "员工提成/元", 90, false, ColumnKind::Money};
    columns << GridColumn{"pyjsm", "拼音检索码", 90, false, ColumnKind::Text}
            << GridColumn{"iid", "", 40, true};
    return columns;
}

FeeItemFilterBox::FeeItemFilterBox(QWidget* parent)
    : QGroupBox(QStringLiteral("查询条件"), parent), Edit1(formparts::box("Edit1", this)),
      Edit2(formparts::box("Edit2", this)), ComboBox1(formparts::choiceBox("ComboBox1", this, {}, true)),
      ComboBox2(formparts::choiceBox("ComboBox2", this, {}, true)),
      search_(namedButton(this, "spSkinButton5", "查询")) {
    auto* row = new QHBoxLayout(this);
    const std::pair<const char*, QWidget*> boxes[] = {
        {"项目名称", Edit1}, {"拼音检索码", Edit2}, {"大类", ComboBox1}, {"小类", ComboBox2}};
    for (const auto& [caption, box] : boxes) {
        row->addWidget(new QLabel(QString::fromUtf8(caption), this));
        row->addWidget(box);
    }
    row->addWidget(search_);
    row->addStretch();
    // The widgets are already laid out, so a failed read leaves the box in place with whatever
    // lists were filled.
    guarded([this] {
        Database& db = dbhouse->adoacccon;
        stationform::fill(ComboBox1, basedata::values(db, basedata::mainCategories));
        stationform::fill(ComboBox2, basedata::values(db, basedata::subCategories));
    });
}

feeitems::Filter FeeItemFilterBox::filter() const {
    return {Edit1->text(), Edit2->text(), ComboBox1->currentText(), ComboBox2->currentText()};
}

void FeeItemFilterBox::list(QueryGrid& grid, bool tellNothingFound) const {
    // One snapshot serves both the statement and the binder; the binder holds its own copy, so
    // later typing in the boxes cannot make its values disagree with the placeholders.
    const feeitems::Filter f = filter();
    guarded([&] {
        grid.open(dbhouse->adoacccon, feeitems::filterStatement(f),
                  [f](Query& q) { feeitems::bindFilter(q, f); });
        // A failed open leaves the block before this test, so an error is not also reported as an
        // empty result.
        if (grid.recordCount() == 0 && tellNothingFound)
            showMessage(QStringLiteral("没有查询到您需要的数据！"));
    });
}
