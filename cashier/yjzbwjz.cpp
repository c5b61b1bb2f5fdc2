/*
 * Looks up a settled bill, shows its lines and payment figures, and on request sets it back to
 * unsettled. A search builds a filter from the boxes, reads the bill's head into view_, opens the
 * grid on its lines and fills the panel. Reopening acts on view_, not on what the search boxes say
 * by then, so a successful search has to come first. After a successful reopening view_ is
 * emptied, and the next one needs a new search.
 */
#include "cashier/yjzbwjz.h"

#include "cashier/stationform.h"
#include "platform/clock.h"
#include "platform/dialogs/dberrorbox.h"
#include "platform/dialogs/dialogs.h"
#include "platform/grid/querygrid.h"
#include "platform/text/displaytext.h"
#include "platform/usererror.h"
#include "shell/datebox.h"
#include "shell/dbware.h"
#include "shell/formparts.h"
#include "shell/guarded.h"
#include "shell/namedbutton.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TFormyjzbwjz::TFormyjzbwjz(QWidget* parent)
    : QWidget(parent), Edit1(formparts::box("Edit1", this)),
      Edit2(new DateBox(QStringLiteral("Edit2"), QStringLiteral("BitBtn1"), this)),
      Edit3(new DateBox(QStringLiteral("Edit3"), QStringLiteral("BitBtn2"), this)),
      lcth(formparts::namedLabel("lcth", "", this)), lhj(formparts::namedLabel("lhj", "", this)),
      Edit4(formparts::box("Edit4", this, true)), Edit5(formparts::box("Edit5", this, true)),
      Label8(formparts::namedLabel("Label8", "会员卡号", this)), Edit6(formparts::box("Edit6", this, true)),
      Edit7(formparts::box("Edit7", this, true)), l8(formparts::namedLabel("l8", "卡余额不足补收金额", this)),
      Edit8(formparts::box("Edit8", this, true)), Edit9(formparts::box("Edit9", this, true)),
      Label11(formparts::namedLabel("Label11", "会员余额", this)),
      Edit10(formparts::box("Edit10", this, true)), DBGrid1(new QueryGrid(this)) {
    setWindowTitle(QStringLiteral("已结帐单置未结帐"));
    setWindowState(Qt::WindowMaximized);
    for (QLabel* shown : {lcth, lhj}) {
        shown->setMinimumWidth(100);
        shown->setStyleSheet(QStringLiteral("font-weight: bold; color: red;"));
    }
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setColumns({{"xh", "序号", 50, false, ColumnKind::Number},
                         {"xmmc", "消费项目名称", 180},
                         {"sl", "数量", 70, false, ColumnKind::Number},
                         {"yfhdj", "销售价", 80, false, ColumnKind::Money},
                         {"xsje", "消费金额", 90, false, ColumnKind::Money},
                         {"zkd", "打几折", 60, false, ColumnKind::Number},
                         {"zkhje", "打折后金额", 90, false, ColumnKind::Money},
                         {"jzsj", "记帐时间", 150, false, ColumnKind::DateTime},
                         {"fjh", "餐台编号", 70, true},
                         {"fjmc", "餐台名称", 100, true}});

    QPushButton* find = namedButton(this, "spSkinButton3", "查询");
    QPushButton* reopen = namedButton(this, "spSkinButton1", "置未结帐状态");
    QPushButton* back = namedButton(this, "spSkinButton2", "返回");
    QHBoxLayout* top = stationform::billSearchRow(this, Edit1, Edit2, Edit3, {find, reopen, back});

    auto* panel = new QGroupBox(this);
    panel->setObjectName(QStringLiteral("Panel2"));
    auto* grid = new QGridLayout(panel);
    grid->addWidget(new QLabel(QStringLiteral("餐台号："), panel), 0, 0);
    grid->addWidget(lcth, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("实收金额："), panel), 0, 2);
    grid->addWidget(lhj, 0, 3);
    grid->addWidget(new QLabel(QStringLiteral("记帐方式："), panel), 0, 4);
    grid->addWidget(Edit4, 0, 5);
    grid->addWidget(new QLabel(QStringLiteral("优惠金额"), panel), 1, 0);
    grid->addWidget(Edit5, 1, 1);
    grid->addWidget(Label8, 1, 2);
    grid->addWidget(Edit6, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("赠卷金额"), panel), 1, 4);
    grid->addWidget(Edit7, 1, 5);
    grid->addWidget(l8, 2, 0);
    grid->addWidget(Edit8, 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("发票金额"), panel), 2, 2);
    grid->addWidget(Edit9, 2, 3);
    grid->addWidget(Label11, 2, 4);
    grid->addWidget(Edit10, 2, 5);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(panel);
    layout->addWidget(DBGrid1, 1);

    connect(find, &QPushButton::clicked, this, &TFormyjzbwjz::findSettledBill);
    connect(Edit1, &QLineEdit::returnPressed, this, &TFormyjzbwjz::findSettledBill);
    connect(reopen, &QPushButton::clicked, this, &TFormyjzbwjz::reopenSettledBill);
    connect(back, &QPushButton::clicked, this, &QWidget::close);

    // The card shortfall box and its caption start hidden; showPanel reveals them for the payment
    // modes that use them.
    clearPanel();
    l8->setVisible(false);
    Edit8->setVisible(false);
}

// Empties the boxes of the panel, with Edit8 going back to "0" rather than blank. The labels lcth
// and lhj are not touched here; findSettledBill clears them itself when a search finds nothing.
void TFormyjzbwjz::clearPanel() {
    for (QLineEdit* box : {Edit4, Edit5, Edit6, Edit7, Edit9, Edit10})
        box->clear();
    Edit8->setText(QStringLiteral("0"));
}

void TFormyjzbwjz::findSettledBill() {
    if (Edit1->text().isEmpty()) {
        showMessage(QStringLiteral("结帐单号不能为空！"));
        Edit1->setFocus();
        return;
    }
    Edit8->setText(QStringLiteral("0"));
    // The search fills local variables first and copies them to the members only once a bill is
    // found, so view_ never holds a half-read result.
    reversal::Filter filter;
    std::optional<reversal::View> found;
    // Reading the dates belongs inside the guard along with the query, because a date box raises
    // an error when its text is not a date. On failure the method ends before the panel and grid
    // are changed. A date box left empty leaves its end of the range unset.
    if (!guarded([&] {
            filter.reallsh = Edit1->text();
            if (!Edit2->isEmpty())
                filter.from = Edit2->dateTime();
            if (!Edit3->isEmpty())
                filter.to = Edit3->dateTime();
            found = reversal::findBill(dbhouse->adoacccon, filter);
        }))
        return;
    if (!found) {
        lcth->clear();
        lhj->clear();
        showMessage(QStringLiteral("没有找到您需要的数据！"));
        return;
    }
    filter_ = filter;
    view_ = found;
    // The head and the lines come from separate queries built on the same filter. The bill can
    // therefore be found while its date range leaves the grid without lines, and reopenSettledBill
    // then does nothing.
    const Listing listing = reversal::linesOf(filter);
    guarded([&] { DBGrid1->open(dbhouse->adoacccon, listing.statement, listing.bind); });
    showPanel(*found);
}

// The panel by the bill's mode: a stored-value bill topped up in cash shows what the card
// lacked; a cash-and-voucher bill what the voucher lacked; a signed bill its unit's number.
void TFormyjzbwjz::showPanel(const reversal::View& v) {
    // These fields are filled for every mode; the branches below then adjust captions, visibility
    // and the boxes whose meaning depends on the mode, so they must run after this block.
    lcth->setText(v.fjh);
    lhj->setText(numberText(v.received()));
    Edit4->setText(v.jzfs);
    Edit7->setText(numberText(v.zjje));
    Edit6->setText(v.khkh);
    Edit10->setText(numberText(v.cardBalance));
    Edit9->setText(numberText(v.fpje));
    // In this mode sgsryhje is the amount collected on top of the card, not a discount. With
    // sgsryhje at 20, Edit8 shows 20 and the discount box Edit5 shows 0; under a plain cash bill
    // the same 20 would go to Edit5 and Edit8 would be hidden.
    if (v.jzfs == QStringLiteral("储值卡+现金")) {
        Label8->setText(QStringLiteral("会员卡号"));
        Label11->setVisible(true);
        Edit10->setVisible(true);
        l8->setText(QStringLiteral("卡余额不足补收金额"));
        l8->setVisible(true);
        Edit8->setVisible(true);
        Edit8->setText(numberText(v.sgsryhje));
        Edit5->setText(QStringLiteral("0"));
    } else if (v.jzfs == QStringLiteral("现金+赠卷")) {
        l8->setText(QStringLiteral("赠卷金额不足补收金额"));
        l8->setVisible(true);
        Edit8->setVisible(true);
        Edit8->setText(QStringLiteral("0"));
        Edit5->setText(numberText(v.sgsryhje));
    } else if (v.jzfs == QStringLiteral("签单")) {
        // For a signed bill khkh holds the unit's number, so the caption over Edit6 changes. There
        // is no card balance to show, hence the hidden box and its 0.
        Label8->setText(QStringLiteral("单位编号"));
        Label11->setVisible(false);
        Edit10->setVisible(false);
        Edit10->setText(QStringLiteral("0"));
    } else {
        l8->setVisible(false);
        Edit8->setVisible(false);
        Edit8->setText(QStringLiteral("0"));
        Edit5->setText(numberText(v.sgsryhje));
    }
}

void TFormyjzbwjz::reopenSettledBill() {
    // Needs both a bill from a successful search and at least one line in the grid.
    if (!view_ || !DBGrid1->hasRecords())
        return;
    // The question names the number stored in view_, which is the bill that will be changed, even
    // if Edit1 has been retyped since the search.
    if (dialogs().messageBox(QStringLiteral("您确定要把结帐号为：") + view_->reallsh +
                                 QStringLiteral("单据置成未结帐状态吗？"),
                             QStringLiteral("询问"), MessageButtons::YesNo, MessageIcon::Question) != Answer::Yes)
        return;
    // Handled here instead of through guarded because the two failures differ: a UserError only
    // shows its text, while a database error gets its own heading and the grid is read again to
    // show the current state. Both return before view_ is reset, so the bill stays under view and
    // the user can try again.
    try {
        // The last argument is true only when the shared setting is exactly "是"; any other text,
        // an empty one included, passes false.
        reversal::reopenBill(dbhouse->adoacccon, *view_,
                             shared.stockDecrementAtCheckout == QStringLiteral("是"));
    } catch (const UserError& e) {
        showMessage(e.text());
        return;
    } catch (const DbError& e) {
        showDbError(e, QStringLiteral("转换失败！"));
        guarded([this] { DBGrid1->reopen(); });
        return;
    }
    // Emptied as soon as the change has succeeded, so another click stops at the first test
    // instead of reopening the same bill twice.
    view_.reset();
    guarded([this] { DBGrid1->reopen(); });
    clearPanel();
    showMessage(QStringLiteral("转换成功！"));
}
