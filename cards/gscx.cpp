/*
 * Lists the lost cards that match the card number box. The button runs queryLostCards, which
 * builds the statement with its bound values, opens the grid on it and judges the outcome by the
 * record count.
 */
#include "cards/gscx.h"

#include "cards/cardqueries.h"
#include "cards/queryparts.h"
#include "platform/dialogs/dialogs.h"
#include "platform/grid/querygrid.h"
#include "shell/dbware.h"
#include "shell/formparts.h"
#include "shell/guarded.h"
#include "shell/namedbutton.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

using namespace queryparts;

TFormgscx::TFormgscx(QWidget* parent)
    : QWidget(parent), Edit1(formparts::fixedBox("Edit1", this, 140)),
      BitBtn1(namedButton(this, "BitBtn1", "查询")), BitBtn2(namedButton(this, "BitBtn2", "返回")),
      BitBtn3(namedButton(this, "BitBtn3", "帮助&H")),
      DBGrid1(listGrid(this, {{"khkh", "卡号", 150}, {"sfzh", "姓名", 150}})) {
    setObjectName(QStringLiteral("TFormgscx"));
    setWindowTitle(QStringLiteral("挂失查询"));

    auto* top = new QHBoxLayout;
    addField(top, this, "卡号", Edit1);
    formparts::addButtons(top, {BitBtn1, BitBtn2, BitBtn3});
    stackUp(this, {top}, DBGrid1);

    // Enter in the card box leads to the query button.
    chainEnter({Edit1, BitBtn1});
    connect(BitBtn1, &QPushButton::clicked, this, &TFormgscx::queryLostCards);
    connect(BitBtn2, &QPushButton::clicked, this, &QWidget::close);
    connect(BitBtn3, &QPushButton::clicked, this, &formparts::openHelp);
}

// The grid has to be opened before its records can be counted. With none found, it is closed again
// after the message and the focus returns to the card box for another number. The work runs inside
// guarded, as the database calls can fail.
void TFormgscx::queryLostCards() {
    guarded([this] {
        const cardqueries::Select s = cardqueries::lostCards(Edit1->text());
        DBGrid1->open(mainDb(), s.list, s.bind);
        if (DBGrid1->recordCount() == 0) {
            showMessage(QStringLiteral("没有您需要查询的数据"), QStringLiteral("系统"));
            DBGrid1->close();
            Edit1->setFocus();
        }
    });
}
