/*
 * A query window that lists card reissues, filtered by old number, name and card type. The
 * constructor lays out the filters and the grid, and queryReissues() turns the filter texts into a
 * statement with its bindings through cardqueries::reissues() and opens the grid on it.
 */
#include "cards/bkcx2.h"

#include "cards/cardqueries.h"
#include "cards/queryparts.h"
#include "platform/dialogs/dialogs.h"
#include "platform/grid/querygrid.h"
#include "shell/dbware.h"
#include "shell/formparts.h"
#include "shell/guarded.h"
#include "shell/namedbutton.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

using namespace queryparts;

// The first entry of each grid column is the field it shows, so these names have to match the
// columns of the list that cardqueries::reissues() selects.
TFormbkcx::TFormbkcx(QWidget* parent)
    : QWidget(parent), Edit1(formparts::fixedBox("Edit1", this, filterBoxWidth)),
      Edit2(formparts::fixedBox("Edit2", this, filterBoxWidth)),
      ComboBox1(formparts::choiceBox("ComboBox1", this)), BitBtn1(namedButton(this, "BitBtn1", "查询")),
      BitBtn2(namedButton(this, "BitBtn2", "返回")), DBGrid1(listGrid(this, {{"ybh", "原卡号", 110},
                                                                             {"xbh", "换后卡号", 110},
                                                                             {"khmc", "姓名", 90},
                                                                             {"klx", "卡类型", 80},
                                                                             {"ye", "换卡时余额/余次", 110},
                                                                             {"hkrq", "换卡日期", 140}})) {
    setObjectName(QStringLiteral("TFormbkcx"));
    setWindowTitle(QStringLiteral("补卡查询"));

    auto* top = new QHBoxLayout;
    addField(top, this, "原卡号", Edit1);
    addField(top, this, "姓名", Edit2);
    addField(top, this, "卡类型", ComboBox1);
    formparts::addButtons(top, {BitBtn1, BitBtn2});
    stackUp(this, {top}, DBGrid1);

    connect(BitBtn1, &QPushButton::clicked, this, &TFormbkcx::queryReissues);
    connect(BitBtn2, &QPushButton::clicked, this, &QWidget::close);
    // Read once, at construction: a type that first appears in gzkgs later is not offered by a
    // window already open.
    fillTypes(ComboBox1, QStringLiteral("select distinct klx from gzkgs order by klx "));
}

// The texts go in the order number, name, type, untrimmed and without a check for empty ones here.
void TFormbkcx::queryReissues() {
    guarded([this] {
        const cardqueries::Select s =
            cardqueries::reissues({Edit1->text(), Edit2->text(), ComboBox1->currentText()});
        DBGrid1->open(mainDb(), s.list, s.bind);
        // The count is known only once the grid is open, so an empty result is closed again after
        // the message.
        if (DBGrid1->recordCount() == 0) {
            showMessage(QStringLiteral("没有找到您需要的数据!"));
            DBGrid1->close();
        }
    });
}
