/*
 * Runs one window for both archived stock-in and stock-out documents, with the direction given at
 * construction choosing captions, columns, query and report. A search turns the condition boxes
 * into a filter, gets a statement with its bindings from stockhistory and opens the grid on it;
 * printing, voiding and deleting then start from what the grid holds. Voiding and deleting share
 * one path: a state check on the current row, a question, the database call and a reload. As other
 * desks change the same tables, the row shown can be out of date, so the result of the call
 * decides what the operator is told.
 */
#include "cashier/stockhistoryform.h"

#include "cards/queryparts.h"
#include "cashier/stationform.h"
#include "cashier/stockform.h"
#include "cashier/stockhistory.h"
#include "cashier/stockreports.h"
#include "platform/clock.h"
#include "platform/db/dberror.h"
#include "platform/dialogs/dberrorbox.h"
#include "platform/dialogs/dialogs.h"
#include "platform/grid/querygrid.h"
#include "platform/usererror.h"
#include "shell/datebox.h"
#include "shell/dbware.h"
#include "shell/formparts.h"
#include "shell/guarded.h"
#include "shell/namedbutton.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// The form reads djh, xmmc, zt and iid back from the current row (to void, to name the item in the
// question, to test and colour the state, and to delete), so both lists must keep these four
// names. Only the stock-in list has a supplier column.
QList<GridColumn> historyColumns(stock::Direction d) {
    if (d == stock::Direction::In)
        return {{"djh", "单据号", 140},
                {"cplb", "产品类别", 90},
                {"xmmc", "项目名称", 150},
                {"dw", "单位", 50},
                {"rksl", "入库数量", 80, false, ColumnKind::Number},
                {"jhdj", "进货单价", 80, false, ColumnKind::Money},
                {"rkje", "入库金额", 80, false, ColumnKind::Money},
                {"gysmc", "供应商名称", 130},
                {"rkrq", "入库日期", 90, false, ColumnKind::DateTime},
                {"czy", "操作员", 70},
                {"zt", "状态", 50},
                {"iid", "", 40, true}};
    return {{"djh", "单据号", 140},
            {"cplb", "产品类别", 90},
            {"xmmc", "项目名称", 150},
            {"dw", "单位", 50},
            {"cksl", "出库数量", 80, false, ColumnKind::Number},
            {"ckdj", "出库单价", 80, false, ColumnKind::Money},
            {"ckje", "出库金额", 80, false, ColumnKind::Money},
            {"ckrq", "出库日期", 90, false, ColumnKind::DateTime},
            {"czy", "操作员", 70},
            {"zt", "状态", 50},
            {"iid", "", 40, true}};
}

} // namespace

StockHistoryForm::StockHistoryForm(stock::Direction direction, QWidget* parent)
    : QWidget(parent), ComboBox1(formparts::choiceBox("ComboBox1", this, {}, true)),
      Edit1(formparts::box("Edit1", this)),
      Edit2(new DateBox(QStringLiteral("Edit2"), QStringLiteral("BitBtn1"), this)),
      Edit3(new DateBox(QStringLiteral("Edit3"), QStringLiteral("BitBtn2"), this)),
      Edit4(formparts::box("Edit4", this)), rb1(new QRadioButton(this)), rb2(new QRadioButton(this)),
      DBGrid1(new QueryGrid(this)), direction_(direction) {
    const bool in = direction == stock::Direction::In;
    setWindowTitle(in ? QStringLiteral("产品入库查询") : QStringLiteral("产品出库查询"));
    setWindowState(Qt::WindowMaximized);
    rb1->setObjectName(QStringLiteral("rb1"));
    rb2->setObjectName(QStringLiteral("rb2"));
    rb1->setText(in ? QStringLiteral("正常入库") : QStringLiteral("正常出库"));
    rb2->setText(in ? QStringLiteral("入库作废") : QStringLiteral("出库作废"));
    // The two radio buttons share a parent and so exclude each other, which is why listLines needs
    // to test rb1 alone.
    rb1->setChecked(true);
    Edit2->setNextBox(Edit3->box());
    for (DateBox* date : {Edit2, Edit3}) {
        date->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        date->box()->setFixedWidth(100);
    }
    Edit1->setFixedWidth(150);
    Edit4->setFixedWidth(100);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setColumns(historyColumns(direction));
    // Asked per row: a row whose zt equals stock::voidState comes out red, while the others return
    // an invalid QColor, which sets no colour.
    DBGrid1->setRowColor([this](int row) {
        return DBGrid1->textAt(row, QStringLiteral("zt")) == stock::voidState ? QColor(Qt::red) : QColor();
    });

    auto* conditions = new QGroupBox(QStringLiteral("查询条件"), this);
    auto* rows = new QVBoxLayout(conditions);
    auto* row = new QHBoxLayout;
    row->addWidget(formparts::label("产品类别", this));
    row->addWidget(ComboBox1);
    row->addWidget(formparts::label("单据号", this));
    row->addWidget(Edit1);
    row->addWidget(formparts::label("日期从", this));
    row->addWidget(Edit2);
    row->addWidget(formparts::label("到", this));
    row->addWidget(Edit3);
    row->addStretch();
    // The search code and its choices on a second row, so that a narrow screen holds both.
    auto* second = new QHBoxLayout;
    second->addWidget(formparts::label("拼音检索", this));
    second->addWidget(Edit4);
    second->addWidget(rb1);
    second->addWidget(rb2);
    second->addStretch();
    rows->addLayout(row);
    rows->addLayout(second);

    QPushButton* search = namedButton(this, "spSkinButton3", "查询");
    QPushButton* print = namedButton(this, "spSkinButton1", "打印");
    QPushButton* remove = namedButton(this, "spSkinButton5", "删除一条记录");
    QPushButton* voidButton = namedButton(this, "spSkinButton4", in ? "入库单整张作废" : "出库单整张作废");
    QPushButton* back = namedButton(this, "spSkinButton2", "返回");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(conditions);
    layout->addLayout(stationform::buttonRow(this, {search, print, remove, voidButton, back}));
    layout->addWidget(DBGrid1, 1);

    connect(search, &QPushButton::clicked, this, [this] { listLines(true); });
    connect(print, &QPushButton::clicked, this, &StockHistoryForm::printLines);
    connect(remove, &QPushButton::clicked, this, &StockHistoryForm::deleteLine);
    connect(voidButton, &QPushButton::clicked, this, &StockHistoryForm::voidDocument);
    connect(back, &QPushButton::clicked, this, &QWidget::close);

    // Prepares the conditions only. No query runs here, so the grid stays unopened until 查询 is
    // clicked.
    stockform::fillCategories(ComboBox1);
    Edit1->clear();
    Edit2->setDate(appclock::today());
    Edit3->setDate(appclock::today());
}

// With tellEmpty a search that finds nothing says so. The reloads after a void or a delete pass
// false, because removing the last matching line rightly leaves an empty list and the operator
// needs no message about it.
void StockHistoryForm::listLines(bool tellEmpty) {
    // Text typed into the box that is no entry gives an index below 0, and the search stops before
    // any query. Index 0 is the entry for all categories; with it the number box matches
    // beginnings, while with a single category it must match exactly.
    const int index = stockform::categoryIndex(ComboBox1);
    if (index < 0) {
        showMessage(QStringLiteral("请选择产品类别！"));
        return;
    }
    guarded([&] {
        stockhistory::Filter f;
        f.allCategories = index == 0;
        f.category = stockform::category(ComboBox1);
        f.number = Edit1->text();
        // An empty box is not asked for its date: the bound stays invalid and that end of the
        // range stays open. Clearing both boxes therefore searches every date.
        if (!Edit2->isEmpty())
            f.from = Edit2->dateTime();
        if (!Edit3->isEmpty())
            f.to = Edit3->dateTime();
        f.code = Edit4->text();
        f.voided = !rb1->isChecked();
        const stock::Listing listing = stockhistory::lines(direction_, f);
        DBGrid1->open(dbhouse->adoacccon, listing.statement, listing.bind);
        if (tellEmpty && DBGrid1->recordCount() == 0)
            showMessage(QStringLiteral("没有您需要查询的数据！"));
    });
}

// The report is made from the grid and not from the boxes, so conditions changed since the last
// search have no effect on the printout until 查询 is clicked again.
void StockHistoryForm::printLines() {
    queryparts::previewList(*DBGrid1, direction_ == stock::Direction::In ? stockreports::stockIn
                                                                         : stockreports::stockOut);
}

// The current row only supplies the document number. The void reaches every valid line of that
// document, including lines the present conditions keep out of the grid, for example those left
// out by a search code.
void StockHistoryForm::voidDocument() {
    if (!DBGrid1->hasRecords())
        return;
    const QString djh = DBGrid1->text(QStringLiteral("djh"));
    // Answers from the listed state, sparing the operator a question about a document already
    // known to be void. The count returned by the call below covers the case where the list is out
    // of date.
    if (DBGrid1->text(QStringLiteral("zt")) == stock::voidState) {
        showMessage(QStringLiteral("此单据号已是作废状态！"));
        return;
    }
    if (dialogs().messageBox(stockhistory::voidQuestion(direction_, djh), QStringLiteral("询问"),
                             MessageButtons::YesNo, MessageIcon::Question) != Answer::Yes)
        return;
    int switched = 0;
    // A database failure ends here without a reload, so the list and the current row stay as they
    // were and the operator can try again.
    try {
        switched = stockhistory::voidDocument(dbhouse->adoacccon, direction_, djh);
    } catch (const DbError& e) {
        showDbError(e, QStringLiteral("作废失败！"));
        return;
    }
    // The row was listed as valid, yet no line was switched: the document became void after the
    // listing. The reload below then shows the present state.
    if (switched == 0)
        showMessage(QStringLiteral("此单据号已是作废状态！"));
    // Searches again with the boxes as they stand now. While rb1 is checked, the lines just voided
    // drop out of the list.
    listLines(false);
}

// Removes one line and leaves the rest of its document alone. The steps mirror voidDocument, but
// the result has three cases instead of a count.
void StockHistoryForm::deleteLine() {
    if (!DBGrid1->hasRecords())
        return;
    if (DBGrid1->text(QStringLiteral("zt")) == stock::voidState) {
        showMessage(stockhistory::alreadyVoidMessage(direction_));
        return;
    }
    const QString question = QStringLiteral("您确定要删除项目名称:") + DBGrid1->text(QStringLiteral("xmmc")) +
                             QStringLiteral(" 的一条选中记录吗？");
    if (dialogs().messageBox(question, QStringLiteral("询问"), MessageButtons::YesNo,
                             MessageIcon::Question) != Answer::Yes)
        return;
    stockhistory::Removal removal = stockhistory::Removal::Deleted;
    try {
        // The line is identified by iid, since neither the number nor the item name is enough: a
        // document has several lines and may hold the same item twice.
        removal =
            stockhistory::deleteLine(dbhouse->adoacccon, direction_, DBGrid1->integer(QStringLiteral("iid")));
    } catch (const DbError& e) {
        showDbError(e, QStringLiteral("作废失败！"));
        return;
    }
    // In both of these cases the database was left unchanged and only the message differs. A
    // successful delete shows no message; the line missing from the reloaded list is the sign of
    // it.
    if (removal == stockhistory::Removal::AlreadyVoid)
        showMessage(stockhistory::alreadyVoidMessage(direction_));
    else if (removal == stockhistory::Removal::Gone)
        showMessage(QStringLiteral("此条记录已被删除！"));
    listLines(false);
}
