/*
 * Lets the operator pick items from a searchable list, enter quantity and price, and collect the
 * lines on a pending sheet that is then saved as one document. The sheet is a database table and
 * not a list in memory, so the grid is reopened after an add or a save to show what the table
 * holds. 添加, Enter in the price box and a double-click on an item all click the hidden BitBtn1,
 * which makes addLine the single way in. The constructor builds and connects everything first and
 * calls FormShow last to fill it.
 */
#include "cashier/stocksheetform.h"

#include "cashier/stationform.h"
#include "cashier/stockform.h"
#include "cashier/stocksheets.h"
#include "platform/clock.h"
#include "platform/db/dberror.h"
#include "platform/dialogs/dberrorbox.h"
#include "platform/dialogs/dialogs.h"
#include "platform/grid/querygrid.h"
#include "platform/grid/tablegrid.h"
#include "platform/readonlybox.h"
#include "platform/usererror.h"
#include "shell/datebox.h"
#include "shell/dbware.h"
#include "shell/formparts.h"
#include "shell/gridhooks.h"
#include "shell/guarded.h"
#include "shell/keyfilter.h"
#include "shell/namedbutton.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The stock-in sheet shows the supplier, the stock-out sheet the amount; the other columns serve
// the same purpose in both. deleteLine reads xmmc for its question, so that name must stay.
QList<GridColumn> sheetColumns(stock::Direction d) {
    if (d == stock::Direction::In)
        return {{"pyjsm", "检索码", 70},
                {"xmmc", "项目名称", 130},
                {"dw", "单位", 50},
                {"cplb", "产品类别", 80},
                {"jhdj", "进货单价", 80, false, ColumnKind::Money},
                {"rksl", "入库数量", 80, false, ColumnKind::Number},
                {"gysmc", "供应商名称", 120},
                {"iid", "", 40, true}};
    return {{"pyjsm", "检索码", 70},
            {"xmmc", "项目名称", 150},
            {"dw", "单位", 50},
            {"cplb", "产品类别", 90},
            {"ckdj", "出货单价", 80, false, ColumnKind::Money},
            {"cksl", "出库数量", 80, false, ColumnKind::Number},
            {"ckje", "出库金额", 80, false, ColumnKind::Money},
            {"iid", "", 40, true}};
}

} // namespace

StockSheetForm::StockSheetForm(stock::Direction direction, QWidget* parent)
    : QWidget(parent), Edit1(formparts::box("Edit1", this)), Edit2(formparts::box("Edit2", this)),
      Edit6(formparts::box("Edit6", this)), ComboBox1(formparts::choiceBox("ComboBox1", this)),
      DBGrid2(new QueryGrid(this)), BitBtn1(namedButton(this, "BitBtn1", "")),
      Edit3(formparts::box("Edit3", this)), Edit4(formparts::box("Edit4", this)),
      Edit5(new DateBox(QStringLiteral("Edit5"), QStringLiteral("BitBtn2"), this)),
      DBGrid1(new TableGrid(this)), direction_(direction) {
    setWindowTitle(direction == stock::Direction::In ? QStringLiteral("产品入库")
                                                     : QStringLiteral("产品出库"));
    setWindowState(Qt::WindowMaximized);
    // Hiding the button does not stop its click() from emitting clicked; disabling it would, and
    // would cut off every way of adding a line.
    BitBtn1->hide();
    setBoxReadOnly(Edit3);
    setBoxReadOnly(Edit4);
    installNumericKeyFilter(Edit2);
    installNumericKeyFilter(Edit6);

    DBGrid2->setObjectName(QStringLiteral("DBGrid2"));
    DBGrid2->setToolTip(QStringLiteral("双击可以新增消费"));
    DBGrid2->setColumns({{"pyjsm", "检索码", 60},
                         {"cplb", "产品类别", 80},
                         {"xmmc", "项目名称", 120},
                         {"dw", "单位", 40},
                         {"kcsl", "库存数量", 70, false, ColumnKind::Number},
                         {"iid", "", 40, true}});
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setTable(stocksheets::sheetTable(direction));
    DBGrid1->setColumns(sheetColumns(direction));
    // Lines are not typed into the grid here: they arrive through addLine and leave through
    // deleteLine. Whole rows are selected because a delete acts on a record and not on a cell.
    DBGrid1->setEditable(false);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    attachSaveCheck(*DBGrid1, stocksheets::sheetTable(direction));
    Edit5->setNextBox(DBGrid1);
    Edit5->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    Edit5->box()->setFixedWidth(100);

    auto* layout = new QHBoxLayout(this);
    // The groups are built only now because itemGroup connects 添加 to BitBtn1 and both read
    // direction_, all of which the initialiser list has set by this point.
    layout->addWidget(itemGroup(), 2);
    layout->addWidget(sheetGroup(), 3);

    // Typing searches within the chosen category by the text, while choosing a category lists all
    // of it whatever the search box says.
    connect(Edit1, &QLineEdit::textChanged, this, [this] { listItems(false); });
    connect(ComboBox1, &QComboBox::currentIndexChanged, this, [this] { listItems(true); });
    // Enter moves on from the quantity to the price, and the price adds the line; the key
    // itself is then dropped by the boxes' key filter.
    connect(Edit2, &QLineEdit::returnPressed, Edit6, [this] { Edit6->setFocus(); });
    connect(Edit6, &QLineEdit::returnPressed, BitBtn1, &QPushButton::click);
    // Only the stock-in window moves on from the search box to the quantity with Enter.
    if (direction == stock::Direction::In)
        connect(Edit1, &QLineEdit::returnPressed, Edit2, [this] { Edit2->setFocus(); });
    connect(BitBtn1, &QPushButton::clicked, this, &StockSheetForm::addLine);
    // A double-click adds the current item with the quantity and price already in the boxes, so
    // these have to be filled in first, as the notes under the list tell the operator.
    connect(DBGrid2, &QueryGrid::recordDoubleClicked, this, [this] {
        if (DBGrid2->hasRecords())
            BitBtn1->click();
    });
    connect(DBGrid1, &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex& index) { sheetDoubleClicked(index.column()); });
    // Comes last because it opens both grids, which need their columns and the sheet's table name
    // by then.
    FormShow();
}

// Creates 添加 as a mere forwarder to BitBtn1. The quantity and price captions come from
// stocksheets, so the label matches the name used in its error messages.
QGroupBox* StockSheetForm::itemGroup() {
    auto* group = new QGroupBox(QStringLiteral("项目清单"), this);
    const bool in = direction_ == stock::Direction::In;
    QPushButton* add = namedButton(this, "spSkinButton1", "添加");
    connect(add, &QPushButton::clicked, BitBtn1, &QPushButton::click);
    auto* boxes = new QGridLayout;
    boxes->addWidget(formparts::label("拼音检索码/名称", this), 0, 0);
    boxes->addWidget(Edit1, 0, 1);
    boxes->addWidget(formparts::label("查看类别", this), 0, 2);
    boxes->addWidget(ComboBox1, 0, 3);
    boxes->addWidget(new QLabel(stocksheets::quantityCaption(direction_), this), 1, 0);
    boxes->addWidget(Edit2, 1, 1);
    boxes->addWidget(new QLabel(stocksheets::priceCaption(direction_), this), 1, 2);
    boxes->addWidget(Edit6, 1, 3);
    boxes->addWidget(add, 1, 4);
    boxes->addWidget(BitBtn1, 1, 5);
    auto* column = new QVBoxLayout(group);
    column->addLayout(boxes);
    column->addWidget(DBGrid2, 1);
    column->addWidget(formparts::note("提示：双击网络中一条记录可以新增", this));
    if (in) {
        column->addWidget(formparts::note("提示：输入好入库数量和购进单价后双击下面一行记录！", this));
    } else {
        column->addWidget(formparts::note("提示:请先输入好出库数量", this));
        column->addWidget(formparts::note("和单价再双击下面", this));
        column->addWidget(formparts::note("的一行记录！", this));
    }
    return group;
}

// Lays out the heading boxes above the sheet and connects 保存, 删除一条 and 返回. The notes below the
// grid appear for stock-in only.
QGroupBox* StockSheetForm::sheetGroup() {
    const bool in = direction_ == stock::Direction::In;
    auto* group = new QGroupBox(in ? QStringLiteral("产品入库单") : QStringLiteral("产品出库单"), this);
    auto* boxes = new QHBoxLayout;
    boxes->addWidget(formparts::label("单据号", this));
    Edit3->setMinimumWidth(150);
    boxes->addWidget(Edit3);
    boxes->addWidget(formparts::label(in ? "入库人" : "出库人", this));
    boxes->addWidget(Edit4);
    boxes->addWidget(formparts::label(in ? "入库日期" : "出库日期", this));
    boxes->addWidget(Edit5);
    boxes->addStretch();

    QPushButton* save = namedButton(this, "spSkinButton2", "保存");
    QPushButton* remove = namedButton(this, "spSkinButton4", "删除一条");
    QPushButton* back = namedButton(this, "spSkinButton3", "返回");
    connect(save, &QPushButton::clicked, this, &StockSheetForm::saveSheet);
    connect(remove, &QPushButton::clicked, this, &StockSheetForm::deleteLine);
    connect(back, &QPushButton::clicked, this, &QWidget::close);

    auto* column = new QVBoxLayout(group);
    column->addLayout(boxes);
    column->addWidget(DBGrid1, 1);
    if (in) {
        column->addWidget(formparts::note("提示：添加完这后请", this));
        column->addWidget(formparts::note("点击右下边的保存按钮", this));
    }
    column->addLayout(stationform::buttonRow(this, {save, remove, back}));
    return group;
}

// Runs once, from the constructor, despite its name. What has to happen at each showing belongs in
// showEvent.
void StockSheetForm::FormShow() {
    guarded([this] {
        if (direction_ == stock::Direction::In)
            stock::removeOrphanRows(mainDb());
    });
    {
        // Filling the box changes its current index, which would start listItems(true) while the
        // window is still being prepared. The blocker ends with this block, so later choices by
        // the operator do reach the list.
        const QSignalBlocker quiet(ComboBox1);
        stockform::fillCategories(ComboBox1);
    }
    showNextNumber();
    Edit4->setText(shared.operatorName);
    Edit5->setDate(appclock::today());
    Edit1->clear();
    // Called outright because clearing a box that is already empty emits no textChanged, and the
    // blocked category box has not started a listing either.
    listItems(false);
    // These defaults form a valid line: quantity 1 passes the check for a missing quantity and
    // price 0 is accepted, so an item can be added without typing anything.
    Edit2->setText(QStringLiteral("1"));
    Edit6->setText(QStringLiteral("0"));
    guarded([this] { DBGrid1->open(mainDb()); });
}

// Puts the cursor in the search box at every showing, also when the window is hidden and shown
// again.
void StockSheetForm::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    Edit1->setFocus();
}

// Lets go of the grids and deletes nothing from the sheet: lines added but not saved are rows of a
// table and outlive the window.
void StockSheetForm::closeEvent(QCloseEvent* event) {
    DBGrid1->cancel();
    DBGrid1->close();
    DBGrid2->close();
    QWidget::closeEvent(event);
}

// For byCategoryOnly the search text is passed as empty but left in its box, so the next
// keystroke, or the reload after a save, applies it together with the category again.
void StockSheetForm::listItems(bool byCategoryOnly) {
    const stock::Listing listing =
        stock::itemSearch(stockform::category(ComboBox1), byCategoryOnly ? QString() : Edit1->text());
    guarded([&] { DBGrid2->open(mainDb(), listing.statement, listing.bind); });
}

// Gathers the current item and the boxes into a NewLine. A missing quantity returns at once with
// the boxes untouched, so only the quantity needs entering again; past that point the boxes go
// back to their defaults for the next item.
void StockSheetForm::addLine() {
    if (stocksheets::quantityMissing(Edit2->text())) {
        showMessage(stocksheets::missingQuantityMessage(direction_));
        Edit2->setFocus();
        return;
    }
    stocksheets::NewLine line;
    // Without a current item the four item fields stay empty, and the empty name goes to the save
    // check inside stocksheets::addLine.
    if (DBGrid2->currentRecord() >= 0) {
        line.pyjsm = DBGrid2->text(QStringLiteral("pyjsm"));
        line.xmmc = DBGrid2->text(QStringLiteral("xmmc"));
        line.cplb = DBGrid2->text(QStringLiteral("cplb"));
        line.dw = DBGrid2->text(QStringLiteral("dw"));
    }
    // Quantity, price and date travel as text and are converted in stocksheets::addLine, so a
    // conversion error is raised inside the guarded call.
    line.quantity = Edit2->text();
    line.price = Edit6->text();
    line.date = Edit5->text();
    line.czy = Edit4->text();
    line.djh = Edit3->text();
    // The sheet is read again only when the insert went through. The last record then becomes
    // current: with 5 records that is index 4.
    if (guarded([&] { stocksheets::addLine(mainDb(), direction_, line); }))
        guarded([this] {
            DBGrid1->open(mainDb());
            DBGrid1->setCurrentRecord(DBGrid1->recordCount() - 1);
        });
    // If something was typed, clearing it emits textChanged, and the item list returns to all
    // items of the chosen category.
    Edit1->clear();
    Edit2->setText(QStringLiteral("1"));
    Edit6->setText(QStringLiteral("0"));
    Edit1->setFocus();
}

// Takes a line off the pending sheet. The stock needs no setting back, because lines move it only
// when the sheet is saved.
void StockSheetForm::deleteLine() {
    if (!DBGrid1->hasRecords())
        return;
    const QString question = QStringLiteral("您确定要删除项目名称：") +
                             DBGrid1->text(QStringLiteral("xmmc")) + QStringLiteral("此条记录吗？");
    if (dialogs().messageBox(question, QStringLiteral("询问"), MessageButtons::YesNo,
                             MessageIcon::Question) != Answer::Yes)
        return;
    guarded([this] { DBGrid1->deleteCurrent(); });
}

// The grid only decides whether there is anything to do. The save reads the table itself, so it
// also takes lines that another desk has added since this grid was opened.
void StockSheetForm::saveSheet() {
    if (!DBGrid1->hasRecords())
        return;
    // A database failure is shown with the caption for a failed save, a refusal with its own text.
    // Both return before the refresh, leaving the sheet on screen.
    try {
        stocksheets::saveSheet(mainDb(), direction_);
    } catch (const DbError& e) {
        showDbError(e, QStringLiteral("数据保存失败！"));
        return;
    } catch (const UserError& e) {
        showMessage(e.text());
        return;
    }
    // After a save three things are out of date: the sheet, whose lines have moved to the archive;
    // the number, which has been used; and the stock quantities in the item list.
    guarded([this] { DBGrid1->open(mainDb()); });
    showNextNumber();
    listItems(false);
}

// The box is cleared first, so a failed read leaves it empty instead of showing the number of the
// document just saved.
void StockSheetForm::showNextNumber() {
    Edit3->clear();
    guarded([this] { Edit3->setText(stocksheets::upcomingNumber(mainDb(), direction_)); });
}

// Does nothing by itself. The constructor reaches it through a lambda that runs at the
// double-click, when a derived window is complete, so an override is the one called.
void StockSheetForm::sheetDoubleClicked(int) {}
