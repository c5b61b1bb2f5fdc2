/*
 * Runs the window in which a goods bill is entered. A card lookup fills card_, an item lookup
 * fills the line boxes, and each confirmed line is written to the local scratch table, from which
 * the grid and the totals are read back. The lines live in that table and not in the widgets, so a
 * change to it shows only after reopenLines and showTotals. The handlers share card_, which is
 * dropped when the card number is edited, and goodsLineDiscountable_, which decides whether the
 * discount box applies to the line being typed.
 */
#include "goods/spxhcx.h"

#include "goods/dcfkxx.h"
#include "goods/dcspxx.h"
#include "goods/goodsreceipt.h"
#include "goods/xgyh.h"
#include "platform/clock.h"
#include "platform/dialogs/dialogs.h"
#include "platform/grid/querygrid.h"
#include "shell/billnumbers.h"
#include "shell/datebox.h"
#include "shell/dbware.h"
#include "shell/formparts.h"
#include "shell/guarded.h"
#include "shell/helpers.h"
#include "shell/namedbutton.h"
#include "shell/statuspanels.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

using formparts::box;
using formparts::numberOrZero;

using formparts::label;

// The lines being entered live in this database; the card, item and bill number lookups go to
// mainDb() instead.
Database& scratchDb() {
    return dbhouse->bdado;
}

} // namespace

// Wires the widgets and ends by starting an empty bill, which also discards any lines still in the
// scratch table.
TFormspxhcx::TFormspxhcx(QWidget* parent)
    : QWidget(parent), dateBox(new DateBox(QStringLiteral("Edit11"), QStringLiteral("BitBtn7"), this)),
      Edit12(box("Edit12", this, true)), Edit1(box("Edit1", this)),
      BitBtn1(namedButton(this, "BitBtn1", "选择")), Edit2(box("Edit2", this, true)),
      Edit13(box("Edit13", this)), Edit3(box("Edit3", this, true)), Edit4(box("Edit4", this, true)),
      eklx(box("eklx", this, true)), Edit5(box("Edit5", this)), Edit6(box("Edit6", this)),
      Edit7(box("Edit7", this)), Edit8(box("Edit8", this)), Edit9(box("Edit9", this)),
      Edit10(box("Edit10", this)), Edit14(box("Edit14", this, true)),
      BitBtn12(namedButton(this, "BitBtn12", ">>>")), BitBtn2(namedButton(this, "BitBtn2", "输入完一行确定")),
      BitBtn3(namedButton(this, "BitBtn3", "删除一行")), BitBtn4(namedButton(this, "BitBtn4", "修改一行")),
      BitBtn9(namedButton(this, "BitBtn9", "重填一行")), DBGrid1(new QueryGrid(this)),
      sb1(new StatusPanels({100, 120, 100, 120}, this)),
      BitBtn5(namedButton(this, "BitBtn5", "新增一张消费单")),
      BitBtn10(namedButton(this, "BitBtn10", "打印预览")), BitBtn6(namedButton(this, "BitBtn6", "结账")),
      BitBtn8(namedButton(this, "BitBtn8", "暂时挂账")), BitBtn11(namedButton(this, "BitBtn11", "报表设计")),
      BitBtn13(namedButton(this, "BitBtn13", "返回")) {
    setObjectName(QStringLiteral("TFormspxhcx"));
    setWindowTitle(QStringLiteral("商品消费管理"));
    setWindowState(Qt::WindowMaximized);
    dateBox->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // A rate of 10 tenths means no discount. It is set only here; startGoodsBill does not restore
    // it, so later values come from a card lookup or from typing.
    Edit13->setText(QStringLiteral("10"));
    // Holds the klx of the card looked up but is never shown, and buildLayout gives it no place.
    eklx->hide();
    // The line's boxes keep their places while the goods lookup button comes and goes.
    QSizePolicy keep = BitBtn12->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    BitBtn12->setSizePolicy(keep);
    BitBtn12->hide();
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    // iid has no column here, yet the delete and edit handlers read it from the current record, so
    // scratchlines::list must select it.
    DBGrid1->setColumns({{QStringLiteral("spbh"), QStringLiteral("商品编号"), 100},
                         {QStringLiteral("spmc"), QStringLiteral("商品名称"), 160},
                         {QStringLiteral("dw"), QStringLiteral("单位"), 60},
                         {QStringLiteral("dj"), QStringLiteral("单价"), 70},
                         {QStringLiteral("sl"), QStringLiteral("数量"), 60},
                         {QStringLiteral("je"), QStringLiteral("金额"), 80},
                         {QStringLiteral("zk"), QStringLiteral("折扣"), 50},
                         {QStringLiteral("zkhje"), QStringLiteral("优惠后金额"), 90},
                         {QStringLiteral("drq"), QStringLiteral("日期"), 90},
                         {QStringLiteral("czy"), QStringLiteral("操作员"), 80}});
    sb1->setText(0, QStringLiteral("总消费金额："));
    sb1->setText(2, QStringLiteral("折扣后总金额:"));
    buildLayout();

    connect(BitBtn1, &QPushButton::clicked, this, &TFormspxhcx::lookupGoodsCard);
    connect(Edit1, &QLineEdit::returnPressed, this, &TFormspxhcx::lookupGoodsCard);
    // textEdited fires for typing but not for setText, so lookupGoodsCard can write the number
    // into the box without dropping the card it has just stored. Typing the old number back does
    // not restore a dropped card; it has to be looked up again.
    connect(Edit1, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (card_ && text != card_->khkh)
            dropCard();
    });
    connect(BitBtn12, &QPushButton::clicked, this, &TFormspxhcx::lookupGoodsItem);
    connect(Edit5, &QLineEdit::returnPressed, this, &TFormspxhcx::lookupGoodsItem);
    // textChanged also fires for setText, so values filled in by a lookup recompute the amount
    // too. Edit10 is left out: an amount typed over by hand stands until the price, quantity or
    // discount changes.
    for (QLineEdit* b : {Edit8, Edit9, Edit13})
        connect(b, &QLineEdit::textChanged, this, &TFormspxhcx::computeGoodsLineAmount);
    // Enter moves on through the card's boxes to the goods number, and through a line's
    // boxes to "输入完一行确定".
    const QList<QPair<QLineEdit*, QWidget*>> enterMoves = {
        {Edit2, Edit13}, {Edit13, Edit3}, {Edit3, Edit4},  {Edit4, Edit5},   {Edit6, Edit7},
        {Edit7, Edit8},  {Edit8, Edit9},  {Edit9, Edit10}, {Edit10, BitBtn2}};
    // The init capture is needed because a structured binding cannot be captured directly before
    // C++20. Edit1 and Edit5 are not in the table, as Enter runs a lookup there.
    for (const auto& [from, to] : enterMoves)
        connect(from, &QLineEdit::returnPressed, to, [to = to] { to->setFocus(); });
    // The column names are those of js_spxhmxb, where posted lines end up, not those of the
    // scratch table. Only the first element spells out std::pair; the type of the whole list is
    // deduced from it.
    for (auto [box, column] : {std::pair{Edit5, "spbh"}, {Edit6, "spmc"}, {Edit7, "dw"}})
        formparts::holdToColumn(box, "js_spxhmxb", column);
    // Both widgets are watched because the button has to stay visible while the focus moves
    // between them.
    Edit5->installEventFilter(this);
    BitBtn12->installEventFilter(this);

    connect(BitBtn2, &QPushButton::clicked, this, &TFormspxhcx::addGoodsLine);
    connect(BitBtn3, &QPushButton::clicked, this, &TFormspxhcx::deleteGoodsLine);
    connect(BitBtn4, &QPushButton::clicked, this, &TFormspxhcx::editGoodsLine);
    connect(BitBtn9, &QPushButton::clicked, this, &TFormspxhcx::clearGoodsLineEntry);
    connect(BitBtn5, &QPushButton::clicked, this, &TFormspxhcx::startGoodsBill);
    connect(BitBtn10, &QPushButton::clicked, this, &TFormspxhcx::previewGoodsReceipt);
    connect(BitBtn6, &QPushButton::clicked, this, &TFormspxhcx::checkoutGoodsBill);
    connect(BitBtn8, &QPushButton::clicked, this, &TFormspxhcx::postGoodsBillOnAccount);
    connect(BitBtn11, &QPushButton::clicked, this,
            [] { dialogs().openExternally(goodsreceipt::templatePath()); });
    // Closing this way also passes through closeEvent, which clears the scratch lines.
    connect(BitBtn13, &QPushButton::clicked, this, &QWidget::close);

    startGoodsBill();
}

void TFormspxhcx::buildLayout() {
    auto* bill = new QHBoxLayout;
    bill->addWidget(label("日期", this));
    dateBox->box()->setFixedWidth(110);
    bill->addWidget(dateBox);
    bill->addSpacing(20);
    bill->addWidget(label("单据号", this));
    Edit12->setFixedWidth(180);
    bill->addWidget(Edit12);
    bill->addStretch();

    auto* cardRow = new QHBoxLayout;
    cardRow->addWidget(label("会员卡号", this));
    Edit1->setFixedWidth(180);
    cardRow->addWidget(Edit1);
    cardRow->addWidget(BitBtn1);
    auto* Label15 = label("(把光标放在会员卡号文本框里，直接刷卡)", this);
    Label15->setObjectName(QStringLiteral("Label15"));
    Label15->setStyleSheet(QStringLiteral("color: red"));
    cardRow->addWidget(Label15);
    cardRow->addStretch();

    auto* cardInfo = new QHBoxLayout;
    const QList<QPair<const char*, QLineEdit*>> infoBoxes = {
        {"会员姓名", Edit2}, {"折扣", Edit13}, {"是否储值卡", Edit3}, {"当前余额", Edit4}};
    for (const auto& [caption, b] : infoBoxes) {
        cardInfo->addWidget(label(caption, this));
        b->setFixedWidth(b == Edit2 ? 140 : 80);
        cardInfo->addWidget(b);
        cardInfo->addSpacing(12);
    }
    cardInfo->addStretch();

    auto* entry = new QGroupBox(QStringLiteral("消费商品信息录入"), this);
    auto* entryGrid = new QGridLayout(entry);
    const QList<QPair<const char*, QLineEdit*>> lineBoxes = {
        {"商品编号", Edit5}, {"商品名称", Edit6}, {"单位", Edit7},     {"单价", Edit8},
        {"数量", Edit9},     {"金额", Edit10},    {"是否打折", Edit14}};
    // Each caption and box take two grid columns and Edit5 a third for its lookup button: 商品编号
    // uses columns 0 to 2, so 商品名称 starts at 3.
    int column = 0;
    for (const auto& [caption, b] : lineBoxes) {
        entryGrid->addWidget(label(caption, this), 0, column, Qt::AlignRight);
        entryGrid->addWidget(b, 0, column + 1);
        column += 2;
        if (b == Edit5)
            entryGrid->addWidget(BitBtn12, 0, column++);
    }
    auto* lineButtons = new QHBoxLayout;
    for (QPushButton* b : {BitBtn2, BitBtn3, BitBtn4, BitBtn9})
        lineButtons->addWidget(b);
    lineButtons->addStretch();
    // column is 15 by now, seven pairs plus the lookup button, so the button row and the tips
    // below span the full width of the boxes.
    entryGrid->addLayout(lineButtons, 1, 0, 1, column);
    const char* tips[] = {"提示：输入完一条商品消费记录后，点“输入完一行确定”按钮",
                          "整个商品消费记录都输入完后，点“结账”或“暂时挂账”按钮",
                          "这样就完成了该会员卡的商品消费录入了！"};
    int row = 2;
    for (const char* tip : tips) {
        auto* t = label(tip, this);
        t->setStyleSheet(QStringLiteral("color: blue"));
        entryGrid->addWidget(t, row++, 0, 1, column);
    }

    auto* left = new QVBoxLayout;
    left->addLayout(bill);
    left->addLayout(cardRow);
    left->addLayout(cardInfo);
    left->addWidget(entry);
    // The stretch factor gives the spare height to the grid.
    left->addWidget(DBGrid1, 1);

    auto* right = new QVBoxLayout;
    for (QPushButton* b : {BitBtn5, BitBtn10, BitBtn6, BitBtn8, BitBtn11, BitBtn13}) {
        b->setMinimumHeight(36);
        right->addWidget(b);
    }
    right->addStretch();

    auto* body = new QHBoxLayout;
    body->addLayout(left, 1);
    body->addLayout(right);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(body, 1);
    layout->addWidget(sb1);
}

void TFormspxhcx::closeEvent(QCloseEvent* event) {
    // The bill being entered goes with the window.
    guarded([] { scratchlines::clear(scratchDb()); });
    DBGrid1->close();
    QWidget::closeEvent(event);
}

// When one of the two widgets gets FocusOut, focusWidget() already names the widget taking over.
// Without that test, clicking the button would hide it as it took the focus from Edit5. The filter
// only observes: the events still reach their widgets.
bool TFormspxhcx::eventFilter(QObject* watched, QEvent* event) {
    // The goods lookup button shows while the goods number box has the focus.
    if (watched == Edit5 && event->type() == QEvent::FocusIn)
        BitBtn12->show();
    else if (watched == Edit5 && event->type() == QEvent::FocusOut && focusWidget() != BitBtn12)
        BitBtn12->hide();
    else if (watched == BitBtn12 && event->type() == QEvent::FocusOut && focusWidget() != Edit5)
        BitBtn12->hide();
    return QWidget::eventFilter(watched, event);
}

void TFormspxhcx::startGoodsBill() {
    dateBox->setDate(appclock::today());
    // Cleared first, so that if no new number can be fetched the box does not go on showing the
    // previous bill's number.
    Edit12->clear();
    guarded([this] { Edit12->setText(nextGoodsBillNumber(mainDb())); });
    Edit1->clear();
    dropCard();
    clearGoodsLineEntry(); // the discount box keeps the last card's discount
    guarded([] { scratchlines::clear(scratchDb()); });
    reopenLines();
    // clearGoodsLineEntry has already shown totals, but those of the old lines, so they are read
    // again after the scratch table is emptied.
    showTotals();
    // Until an item lookup says otherwise, a line on the new bill gets no discount.
    goodsLineDiscountable_ = QStringLiteral("否");
}

void TFormspxhcx::lookupGoodsCard() {
    guarded([this] {
        // The leading :: selects the free function; without it the name would resolve to this
        // method.
        const GoodsCardLookup found = ::lookupGoodsCard(mainDb(), Edit1->text().trimmed(), this);
        if (!found.matched) {
            showMessage(QStringLiteral("没有查询到您需的要会员卡号"));
            return;
        }
        // A match without a card leaves card_ and the boxes as they were, with no message.
        if (!found.card)
            return;
        card_ = found.card;
        Edit1->setText(card_->khkh);
        Edit2->setText(card_->khmc);
        // A changed discount recomputes the amount of a line still in the boxes. Lines already in
        // the list keep the discount they were entered with.
        Edit13->setText(numberText(card_->kzk));
        Edit3->setText(card_->kbz);
        Edit4->setText(numberText(card_->ye));
        eklx->setText(card_->klx);
        Edit2->setFocus();
    });
}

// The card box no longer shows the card looked up: nothing of that card may be charged.
void TFormspxhcx::dropCard() {
    // Emptying Edit3 along with card_ makes requiredBoxesFilled refuse new lines until another
    // card is looked up.
    card_.reset();
    for (QLineEdit* b : {Edit2, Edit3, Edit4, eklx})
        b->clear();
}

void TFormspxhcx::lookupGoodsItem() {
    guarded([this] {
        const GoodsItemLookup found = ::lookupGoodsItem(mainDb(), Edit5->text(), this);
        if (!found.matched) {
            // An unknown goods number can still be entered by hand, but its line then carries no
            // discount.
            goodsLineDiscountable_ = QStringLiteral("否");
            Edit14->setText(goodsLineDiscountable_);
            showMessage(QStringLiteral("没有查询到您需要的数据！"));
            return;
        }
        if (!found.item)
            return;
        // Set before the price box is filled, because Edit8's textChanged runs
        // computeGoodsLineAmount, which reads this flag.
        goodsLineDiscountable_ = found.item->sfdz;
        Edit14->setText(found.item->sfdz);
        Edit5->setText(found.item->spbh);
        Edit6->setText(found.item->spmc);
        Edit7->setText(found.item->dw);
        Edit8->setText(numberText(found.item->dj));
        // Called explicitly because textChanged stays silent when the new price equals the text
        // already in the box, although the discount flag may have changed.
        computeGoodsLineAmount();
        Edit6->setFocus();
    });
}

// The amount box follows price, quantity and discount: price × quantity, after the bill's
// discount when the item allows one. Text that is not a number yet leaves it as it is.
void TFormspxhcx::computeGoodsLineAmount() {
    // This runs while the operator is typing, so a failed conversion is swallowed without a
    // message; addGoodsLine reads the boxes again under guarded.
    try {
        // For example, price 20 and quantity 3 give 60; with a discount of 9 the box shows 54 for
        // an item that allows one and 60 for any other.
        const double je = goodsline::amount(numberOrZero(Edit8), numberOrZero(Edit9));
        const bool discountable = goodsLineDiscountable_ == QStringLiteral("是");
        Edit10->setText(numberText(
            discountable ? goodsline::discounted(je, goodsline::discountRate(Edit13->text())) : je));
    } catch (const std::exception&) {
    }
}

// The boxes a line and a posting need, in the order they are checked; the stored-value box
// is filled only by a card lookup, so a filled one means the card is known.
bool TFormspxhcx::requiredBoxesFilled(bool withGoodsName) {
    const struct {
        QLineEdit* box;
        const char* message;
    } required[] = {{Edit1, "会员卡号，不能为空"},
                    {dateBox->box(), "日期不能为空"},
                    {Edit3, "是否储值卡不能为空"},
                    {Edit6, "商品名称不能为空"}};
    for (const auto& r : required) {
        // Leaving the loop is enough only because Edit6 is the last entry; a box added after it
        // would be skipped as well.
        if (r.box == Edit6 && !withGoodsName)
            break;
        // Text made up of blanks counts as empty.
        if (r.box->text().trimmed().isEmpty()) {
            showMessage(QString::fromUtf8(r.message));
            return false;
        }
    }
    // addGoodsLine dereferences card_ on the strength of this result, so it must stay false
    // whenever no card is held.
    return card_.has_value();
}

void TFormspxhcx::addGoodsLine() {
    if (!requiredBoxesFilled(true))
        return;
    // Every number and the date are read before anything is written.
    const bool added = guarded([this] {
        scratchlines::Stamp stamp;
        stamp.drq = dateBox->dateTime().date();
        GoodsLine line;
        line.spbh = Edit5->text();
        line.spmc = Edit6->text();
        line.dw = Edit7->text();
        line.dj = numberOrZero(Edit8);
        line.sl = numberOrZero(Edit9);
        line.je = goodsline::amount(line.dj, line.sl);
        // Read even when the item allows no discount, so text in the discount box that is not a
        // number refuses the line either way.
        const double rate = goodsline::discountRate(Edit13->text());
        line.zk = goodsLineDiscountable_ == QStringLiteral("是") ? rate : 10;
        // Taken from the box and not recomputed, so an amount the operator typed over is what the
        // card is charged, while je stays price × quantity.
        line.zkhje = numberOrZero(Edit10);
        stamp.khkh = card_->khkh;
        stamp.khmc = card_->khmc;
        stamp.czy = shared.operatorName;
        stamp.djh = Edit12->text();
        scratchlines::add(scratchDb(), line, stamp);
    });
    // A refused line stays in the boxes, ready to be corrected.
    if (!added)
        return;
    // This refreshes the totals as well, so only the grid is left to reopen.
    clearGoodsLineEntry();
    Edit5->setFocus();
    reopenLines();
}

void TFormspxhcx::clearGoodsLineEntry() {
    // The order matters: clearing Edit8 or Edit9 triggers computeGoodsLineAmount, which can write
    // an amount back into Edit10, so Edit10 has to be cleared after them.
    for (QLineEdit* b : {Edit5, Edit6, Edit7, Edit8, Edit9, Edit10, Edit14})
        b->clear();
    showTotals();
}

void TFormspxhcx::deleteGoodsLine() {
    if (!DBGrid1->hasRecords())
        return;
    if (dialogs().messageBox(QStringLiteral("您确定要删除选择的这条记录吗？"), QStringLiteral("询问"),
                             MessageButtons::YesNo, MessageIcon::Question) != Answer::Yes)
        return;
    const qint64 iid = DBGrid1->integer(QStringLiteral("iid"));
    guarded([iid] { scratchlines::remove(scratchDb(), iid); });
    // Besides dropping whatever was half typed, this brings the totals up to date after the
    // removal.
    clearGoodsLineEntry();
    reopenLines();
}

void TFormspxhcx::editGoodsLine() {
    if (!DBGrid1->hasRecords())
        return;
    // The copy exists to fill the dialog; only iid is used again for the update. je is not copied
    // because scratchlines::update works it out from the new price and quantity.
    GoodsLine line;
    line.iid = DBGrid1->integer(QStringLiteral("iid"));
    line.spbh = DBGrid1->text(QStringLiteral("spbh"));
    line.spmc = DBGrid1->text(QStringLiteral("spmc"));
    line.dw = DBGrid1->text(QStringLiteral("dw"));
    line.dj = DBGrid1->number(QStringLiteral("dj"));
    line.sl = DBGrid1->number(QStringLiteral("sl"));
    line.zk = DBGrid1->number(QStringLiteral("zk"));
    line.zkhje = DBGrid1->number(QStringLiteral("zkhje"));
    TFormxgyh dialog(this);
    dialog.showLine(line);
    if (dialogs().runModal(dialog) == QDialog::Accepted) {
        guarded([&] {
            scratchlines::update(scratchDb(), line.iid, dialog.price(), dialog.quantity(),
                                 dialog.discountedAmount());
        });
    }
    reopenLines();
    showTotals();
}

// Sums the scratch table itself and not the grid's rows, so it can run before the grid is opened
// or reopened. Panels 0 and 2 hold the captions, 1 and 3 the sums.
void TFormspxhcx::showTotals() {
    guarded([this] {
        const scratchlines::Totals t = scratchlines::totals(scratchDb());
        sb1->setText(1, numberText(t.je));
        sb1->setText(3, numberText(t.zkhje));
    });
}

// The first call, made from the constructor through startGoodsBill, finds the grid closed and
// opens it on the list statement; later calls refresh what is already open.
void TFormspxhcx::reopenLines() {
    guarded([this] {
        if (DBGrid1->isOpen())
            DBGrid1->reopen();
        else
            DBGrid1->open(scratchDb(), scratchlines::list);
    });
}
