/*
 * Finds settled bills and shows the receipt of the selected one again. The search turns the number
 * and the optional dates into a reprint::Filter and opens the grid on the resulting listing.
 * Reprinting takes only the key reallsh from the current row and builds the receipt from the
 * database, so it depends on a search having left a row in the grid.
 */
#include "cashier/zdbdy.h"

#include "cashier/reprint.h"
#include "cashier/stationform.h"
#include "platform/clock.h"
#include "platform/dialogs/dialogs.h"
#include "platform/grid/querygrid.h"
#include "shell/datebox.h"
#include "shell/dbware.h"
#include "shell/formparts.h"
#include "shell/guarded.h"
#include "shell/namedbutton.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TFormzdbdy::TFormzdbdy(QWidget* parent)
    : QWidget(parent), Edit1(formparts::box("Edit1", this)),
      Edit2(new DateBox(QStringLiteral("Edit2"), QStringLiteral("BitBtn1"), this)),
      Edit3(new DateBox(QStringLiteral("Edit3"), QStringLiteral("BitBtn2"), this)),
      DBGrid1(new QueryGrid(this)) {
    setWindowTitle(QStringLiteral("帐单补打印"));
    setWindowState(Qt::WindowMaximized);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    // The last column has no caption and is there for the code: reprintBill reads reallsh from the
    // current row. Removing it would leave the reprint without its key, since the number shown to
    // the user is another field, zdlsh.
    DBGrid1->setColumns({{"fjh", "餐台号", 70},
                         {"djsj", "就餐时间", 140, false, ColumnKind::DateTime},
                         {"jzsj", "结帐时间", 140, false, ColumnKind::DateTime},
                         {"zkhje", "总金额", 80, false, ColumnKind::Money},
                         {"btje", "吧台金额", 80, false, ColumnKind::Money},
                         {"cbje", "厨部金额", 80, false, ColumnKind::Money},
                         {"qtje", "其它金额", 80, false, ColumnKind::Money},
                         {"rs", "人数", 50, false, ColumnKind::Number},
                         {"fpje", "发票金额", 80, false, ColumnKind::Money},
                         {"zdlsh", "结帐单号", 140},
                         {"jzfs", "结帐方式", 100},
                         {"zjje", "赠卷金额", 80, false, ColumnKind::Money},
                         {"sgsryhje", "其它优惠金额", 90, false, ColumnKind::Money},
                         {"sgdh", "手工单号", 100},
                         {"reallsh", "", 40, true}});

    QPushButton* find = namedButton(this, "spSkinButton3", "查询");
    QPushButton* print = namedButton(this, "spSkinButton1", "补打印");
    QPushButton* back = namedButton(this, "spSkinButton2", "返回");
    QHBoxLayout* top = stationform::billSearchRow(this, Edit1, Edit2, Edit3, {find, print, back});
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(DBGrid1, 1);

    connect(find, &QPushButton::clicked, this, &TFormzdbdy::findBillsForReprint);
    connect(Edit1, &QLineEdit::returnPressed, this, &TFormzdbdy::findBillsForReprint);
    connect(print, &QPushButton::clicked, this, &TFormzdbdy::reprintBill);
    connect(back, &QPushButton::clicked, this, &QWidget::close);
}

void TFormzdbdy::findBillsForReprint() {
    // The guard covers the date boxes as well as the query, since reading a box whose text is not
    // a date raises an error. Each date is read only when its box is filled, so a search may have
    // one end, both or neither.
    guarded([this] {
        reprint::Filter f;
        f.number = Edit1->text();
        if (!Edit2->isEmpty())
            f.from = Edit2->dateTime();
        if (!Edit3->isEmpty())
            f.to = Edit3->dateTime();
        const Listing listing = reprint::bills(f);
        DBGrid1->open(dbhouse->adoacccon, listing.statement, listing.bind);
        // The grid has already been opened on the new search here, so an unsuccessful search shows
        // an empty list and not the bills found before.
        if (DBGrid1->recordCount() == 0)
            showMessage(QStringLiteral("没有找到您需要的数据！"));
    });
}

void TFormzdbdy::reprintBill() {
    // With no row there is no reallsh to look up, so the click does nothing.
    if (!DBGrid1->hasRecords())
        return;
    guarded([this] {
        // The header is read at each click, so a preview uses the header data as stored at that
        // moment.
        const basedata::ReceiptHeader header = basedata::receiptHeader(dbhouse->adoacccon);
        stationreceipt::preview(
            reprint::receiptOf(dbhouse->adoacccon, DBGrid1->text(QStringLiteral("reallsh")), header));
    });
}
