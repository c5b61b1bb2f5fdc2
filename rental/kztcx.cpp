/*
 * Lists consumption records with their count and total, shows the renter's photo for the current
 * one, and voids, restores or reprints it. queryRecords() turns the boxes into a records::Select,
 * opens the grid with it and keeps it in last_, from which showFigures() gets the total. Moving
 * through the list stores the record's iid in shared.selectedRecordId, and voiding and restoring
 * set it again before they use it. After either of these the grid is reopened first and the
 * figures are worked out second.
 */
#include "rental/kztcx.h"

#include "cards/cardqueries.h"
#include "cards/mifare.h"
#include "cards/photobox.h"
#include "platform/clock.h"
#include "platform/db/query.h"
#include "platform/dialogs/dialogs.h"
#include "platform/grid/querygrid.h"
#include "rental/recordvoid.h"
#include "rental/reprints.h"
#include "rental/ridedialog.h"
#include "shell/datebox.h"
#include "shell/dbware.h"
#include "shell/formparts.h"
#include "shell/gridexport.h"
#include "shell/guarded.h"
#include "shell/helpers.h"
#include "shell/namedbutton.h"
#include "shell/sharedstate.h"
#include "shell/statuspanels.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// The list is built on the first call and then shared by reference. It sets only what is
// displayed: the methods below also read iid by name from the current record, though it has no
// column here.
const QList<GridColumn>& recordColumns() {
    static const QList<GridColumn> columns = {
        {QStringLiteral("khkh"), QStringLiteral("卡号"), 90},
        {QStringLiteral("khmc"), QStringLiteral("姓名"), 70},
        {QStringLiteral("klx"), QStringLiteral("卡类型"), 70},
        {QStringLiteral("kzk"), QStringLiteral("折扣"), 45},
        {QStringLiteral("sflb"), QStringLiteral("收费项目名称"), 100},
        {QStringLiteral("skfs"), QStringLiteral("收款方式"), 70},
        {QStringLiteral("kssj"), QStringLiteral("开始时间"), 135},
        {QStringLiteral("jssj"), QStringLiteral("结束时间"), 135},
        {QStringLiteral("sc"), QStringLiteral("时长"), 45},
        {QStringLiteral("yye"), QStringLiteral("消费前金额/次数"), 110},
        {QStringLiteral("zje"), QStringLiteral("消费金额/次数"), 100},
        {QStringLiteral("zkhje"), QStringLiteral("优惠后金额/次数"), 110},
        {QStringLiteral("spzkhje"), QStringLiteral("商品消费金额"), 90},
        {QStringLiteral("zjer"), QStringLiteral("合计金额/次数"), 100},
        {QStringLiteral("xye"), QStringLiteral("消费后余额/次数"), 110},
        {QStringLiteral("rq"), QStringLiteral("消费时间"), 135},
        {QStringLiteral("czy"), QStringLiteral("操作员"), 70},
        {QStringLiteral("sfzf"), QStringLiteral("作废否"), 55},
        {QStringLiteral("bzsm"), QStringLiteral("备注说明"), 120},
        {QStringLiteral("jzkh"), QStringLiteral("会员结帐卡号"), 95},
        {QStringLiteral("jzxm"), QStringLiteral("会员结帐姓名"), 95},
        {QStringLiteral("jzzk"), QStringLiteral("会员结帐折扣"), 95},
        {QStringLiteral("xhrs"), QStringLiteral("消费人数"), 65},
        {QStringLiteral("xmz"), QStringLiteral("租车人姓名"), 80},
        {QStringLiteral("lxdh"), QStringLiteral("联系电话"), 100},
        {QStringLiteral("sfzhz"), QStringLiteral("身份证号"), 150},
    };
    return columns;
}

} // namespace

TFormkztcx::TFormkztcx(QWidget* parent)
    : QWidget(parent), fromBox(new DateBox(QStringLiteral("Edit1"), QStringLiteral("BitBtn1"), this)),
      toBox(new DateBox(QStringLiteral("Edit2"), QStringLiteral("BitBtn2"), this)),
      Edit3(new QLineEdit(this)), ComboBox1(formparts::choiceBox("ComboBox1", this)),
      ComboBox2(formparts::choiceBox("ComboBox2", this)), ComboBox3(formparts::choiceBox("ComboBox3", this)),
      rb1(namedRadio(this, "rb1", "所有")), rb2(namedRadio(this, "rb2", "未作废")),
      rb3(namedRadio(this, "rb3", "已作废")), BitBtn3(namedButton(this, "BitBtn3", "查询")),
      BitBtn4(namedButton(this, "BitBtn4", "消费作废")), BitBtn7(namedButton(this, "BitBtn7", "取消作废")),
      BitBtn9(namedButton(this, "BitBtn9", "重打票据")), BitBtn5(namedButton(this, "BitBtn5", "导出Excel")),
      BitBtn6(namedButton(this, "BitBtn6", "返回")), BitBtn8(namedButton(this, "BitBtn8", "读卡")),
      DBGrid1(new QueryGrid(this)), Image1(new PhotoBox(this, QSize(150, 190))),
      sb1(new StatusPanels({100, 100, 110, 120}, this)) {
    setObjectName(QStringLiteral("TFormkztcx"));
    setWindowTitle(QStringLiteral("消费明细查询"));
    setWindowState(Qt::WindowMaximized);
    fromBox->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    toBox->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    fromBox->setNextBox(toBox->box());
    Edit3->setObjectName(QStringLiteral("Edit3"));
    Edit3->setFixedWidth(120);
    ComboBox2->setEditable(true);
    // This entry must come first. A combo box selects the first item it is given, so the window
    // starts without a payment method condition.
    ComboBox3->addItem(records::all);
    ComboBox3->addItems(paymentMethods());
    rb1->setChecked(true);
    BitBtn8->hide(); // the shipped form does not show it
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setColumns(recordColumns());
    // The colour depends on the row being drawn, not on the current record. A voided row is red,
    // and for the others an invalid QColor stands for no special colour.
    DBGrid1->setRowColor([this](int row) {
        return DBGrid1->textAt(row, QStringLiteral("sfzf")) == QStringLiteral("是") ? QColor(Qt::red)
                                                                                    : QColor();
    });
    // Panels 0 and 2 hold fixed captions. showFigures() writes the values into panels 1 and 3,
    // which stay blank until the first query.
    sb1->setText(0, QStringLiteral("总记录数："));
    sb1->setText(2, QStringLiteral("总优惠后金额："));

    auto* conditions = new QHBoxLayout;
    // It captures by reference and is used only inside this constructor. The order of the calls
    // below is the order of the boxes on screen.
    const auto add = [&](const char* caption, QWidget* box) {
        conditions->addWidget(new QLabel(QString::fromUtf8(caption), this));
        conditions->addWidget(box);
    };
    add("日期从", fromBox);
    add("到", toBox);
    add("会员卡号", Edit3);
    add("卡类型", ComboBox1);
    add("操作员", ComboBox2);
    add("收款方式", ComboBox3);
    conditions->addStretch();
    auto* choices = new QHBoxLayout;
    for (QRadioButton* r : {rb1, rb2, rb3})
        choices->addWidget(r);
    choices->addSpacing(20);
    for (QPushButton* b : {BitBtn3, BitBtn4, BitBtn7, BitBtn9, BitBtn5, BitBtn6, BitBtn8})
        choices->addWidget(b);
    choices->addStretch();
    auto* group = new QGroupBox(QStringLiteral("查询条件"), this);
    auto* groupLayout = new QVBoxLayout(group);
    groupLayout->addLayout(conditions);
    groupLayout->addLayout(choices);

    auto* photo = new QGroupBox(QStringLiteral("照片"), this);
    auto* photoLayout = new QVBoxLayout(photo);
    photoLayout->addWidget(Image1);
    photoLayout->addStretch();
    auto* body = new QHBoxLayout;
    // The stretch of 1 gives spare width to the grid, while the photo box keeps its own size.
    body->addWidget(DBGrid1, 1);
    body->addWidget(photo);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addLayout(body, 1);
    layout->addWidget(sb1);

    connect(BitBtn3, &QPushButton::clicked, this, &TFormkztcx::queryRecords);
    connect(BitBtn4, &QPushButton::clicked, this, &TFormkztcx::voidSettlement);
    connect(BitBtn7, &QPushButton::clicked, this, &TFormkztcx::unvoidSettlement);
    // The receipt kind is worked out from the current row's values, so the grid must have a row
    // before they are read.
    connect(BitBtn9, &QPushButton::clicked, this, [this] {
        if (DBGrid1->hasRecords())
            reprintSettleReceipt(reprintReceiptOf(DBGrid1->rowValues(DBGrid1->currentRecord())));
    });
    connect(BitBtn5, &QPushButton::clicked, this, [this] {
        if (DBGrid1->hasRecords())
            exportGridToExcel(*DBGrid1);
    });
    connect(BitBtn6, &QPushButton::clicked, this, &QWidget::close);
    connect(BitBtn8, &QPushButton::clicked, this, &TFormkztcx::readCard);
    connect(DBGrid1, &DataGrid::currentRecordChanged, this, &TFormkztcx::rowChanged);

    // Nothing is listed before "查询".
    fromBox->setDate(appclock::today().addDays(-30));
    toBox->setDate(appclock::today());
    // If the card types cannot be read, the operators are not tried either, but the window still
    // opens.
    guarded([this] {
        ComboBox1->addItems(cardqueries::typeChoices(mainDb(), cardqueries::cardTypeList));
        formparts::fillOperatorBox(ComboBox2, mainDb());
    });
}

// The whole path runs under one guard, so a failure at any step skips the steps after it.
void TFormkztcx::queryRecords() {
    guarded([this] {
        records::Filter filter;
        filter.cardPrefix = Edit3->text();
        filter.from = fromBox->text();
        filter.to = toBox->text();
        filter.klx = ComboBox1->currentText();
        filter.operatorName = ComboBox2->currentText();
        filter.paymentMethod = ComboBox3->currentText();
        // rb1 needs no test of its own: when neither rb2 nor rb3 is checked, the filter takes all
        // records.
        filter.voided = rb2->isChecked()   ? records::Filter::Voided::No
                        : rb3->isChecked() ? records::Filter::Voided::Yes
                                           : records::Filter::Voided::All;
        records::Select s = records::select(filter); // the dates are checked first
        DBGrid1->open(mainDb(), s.list, s.bind);
        // This is stored only after the grid has opened, so a query that fails earlier leaves the
        // previous statements in place. The move comes after the last use of s.
        last_ = std::move(s);
        showFigures();
    });
}

// The count and the total of the list as it stands.
void TFormkztcx::showFigures() {
    // The count comes from the rows in the grid, while the total is a separate database query with
    // the statements in last_. Boxes changed since the last query affect neither. Database errors
    // pass to the caller, so call this inside guarded().
    sb1->setText(1, QString::number(DBGrid1->recordCount()));
    sb1->setText(3, numberText(roundMoney(records::total(mainDb(), last_))));
}

// Keeps the photo and the shared record id in step with the current record. When there is no
// current record the photo is cleared and the shared id keeps its last value.
void TFormkztcx::rowChanged() {
    if (!DBGrid1->hasRecords() || DBGrid1->currentRecord() < 0) {
        Image1->clearPhoto();
        return;
    }
    shared.selectedRecordId = DBGrid1->integer(QStringLiteral("iid"));
    const QString sfzh = DBGrid1->text(QStringLiteral("sfzhz"));
    if (sfzh.isEmpty()) { // a member's record has no renter
        Image1->clearPhoto();
        return;
    }
    try {
        // One renter can have several photos, and only the first row is used. With iids 7 and 12
        // for the same number, the picture of 12 is shown.
        Query q(mainDb(), QStringLiteral("select * from x_xhtpb where sfzh= :sfzh order by iid desc"));
        q.bind(QStringLiteral("sfzh"), sfzh);
        q.exec();
        // When no row is found, an empty byte array goes to the photo box in place of a picture.
        Image1->showPhoto(q.next() ? q.bytes(QStringLiteral("tp")) : QByteArray());
    } catch (const DbError&) {
        Image1->clearPhoto(); // the list goes on without the photo
    }
}

// Voids the current record after a question. The state check uses the value in the list, which may
// be older than the table, and the list is read again whether or not the voiding works.
void TFormkztcx::voidSettlement() {
    if (!DBGrid1->hasRecords())
        return;
    if (!askYesNo(QStringLiteral("您确定要作废本条选择的记录吗？"), QStringLiteral("询问")))
        return;
    // Only "否" lets the voiding go on, so an empty value is treated as already voided.
    // unvoidSettlement() in turn accepts only "是", so a record with neither value is refused by
    // both.
    if (DBGrid1->text(QStringLiteral("sfzf")) != QStringLiteral("否")) {
        showMessage(kAlreadyVoidedMessage);
        return;
    }
    // The id is taken from the current record here, before the reopening below can move the list
    // to another one.
    shared.selectedRecordId = DBGrid1->integer(QStringLiteral("iid"));
    const bool voided = guarded([] { voidConsumption(mainDb(), shared.selectedRecordId); });
    // Refused or not, the list shows the record as it is now.
    guarded([this] {
        // The grid must be reopened before the figures, because the count is read from it.
        DBGrid1->reopen();
        showFigures();
    });
    // The message waits until the list has been reread, so the user sees it beside the new state.
    // It depends on the voiding alone, not on the rereading.
    if (voided)
        showMessage(QStringLiteral("消费作废成功！"));
}

// The mirror of voidSettlement(), with the same order: question, state check, change, reread,
// message.
void TFormkztcx::unvoidSettlement() {
    if (!DBGrid1->hasRecords())
        return;
    if (!askYesNo(QStringLiteral("您确定要取消作废本条选择的记录吗？"), QStringLiteral("询问")))
        return;
    if (DBGrid1->text(QStringLiteral("sfzf")) != QStringLiteral("是")) {
        showMessage(kNotVoidedMessage);
        return;
    }
    shared.selectedRecordId = DBGrid1->integer(QStringLiteral("iid"));
    // The result is kept because the list is reread in both cases, and only a successful restore
    // is announced.
    const bool undone = guarded([] { unvoidConsumption(mainDb(), shared.selectedRecordId); });
    guarded([this] {
        DBGrid1->reopen();
        showFigures();
    });
    if (undone)
        showMessage(QStringLiteral("取消成功！"));
}

// The caller chooses the receipt, and it is passed on without a check that it fits the record. As
// a public method it tests for rows itself, even though the button has already done so.
void TFormkztcx::reprintSettleReceipt(RideReceipt receipt) {
    if (!DBGrid1->hasRecords())
        return;
    const qint64 iid = DBGrid1->integer(QStringLiteral("iid"));
    guarded([&] { previewReprint(mainDb(), iid, receipt); });
}

// Without a value from the reader, the boxes and the list stay as they were.
void TFormkztcx::readCard() {
    const std::optional<QString> card = readMifareCardNumber();
    if (!card)
        return;
    Edit3->setText(*card);
    // A card type picked earlier is replaced by the first choice before the query runs. The dates,
    // operator, payment method and voided state still apply.
    ComboBox1->setCurrentIndex(0);
    queryRecords();
}
