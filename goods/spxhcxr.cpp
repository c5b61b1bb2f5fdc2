/*
 * Searches posted goods lines by the conditions on screen and shows them with a record count and a
 * discounted total. The constructor builds the window and its default conditions, then waits for
 * the query button. queryGoodsBills turns the boxes into a filter whose list and total statements
 * share one set of bindings. Deleting and reprinting start from the selected grid row, which
 * selectedBill turns into a bill key. A successful deletion runs the query again, so the grid and
 * both figures follow.
 */
#include "goods/spxhcxr.h"

#include "goods/goodsbills.h"
#include "platform/clock.h"
#include "platform/db/query.h"
#include "platform/dialogs/dialogs.h"
#include "platform/grid/querygrid.h"
#include "shell/datebox.h"
#include "shell/dbware.h"
#include "shell/formparts.h"
#include "shell/gridexport.h"
#include "shell/guarded.h"
#include "shell/helpers.h"
#include "shell/namedbutton.h"
#include "shell/statuspanels.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TFormspxhcxr::TFormspxhcxr(QWidget* parent)
    : QWidget(parent), fromBox(new DateBox(QStringLiteral("Edit1"), QStringLiteral("BitBtn1"), this)),
      toBox(new DateBox(QStringLiteral("Edit2"), QStringLiteral("BitBtn2"), this)),
      Edit3(new QLineEdit(this)), ComboBox1(formparts::choiceBox("ComboBox1", this)),
      ComboBox2(formparts::choiceBox("ComboBox2", this)), rb1(namedRadio(this, "rb1", "所有")),
      rb2(namedRadio(this, "rb2", "未结账")), rb3(namedRadio(this, "rb3", "已结账")),
      BitBtn3(namedButton(this, "BitBtn3", "查询")), BitBtn5(namedButton(this, "BitBtn5", "导出Excel")),
      BitBtn9(namedButton(this, "BitBtn9", "重打印收银票据")),
      BitBtn4(namedButton(this, "BitBtn4", "删除整张商品消费单据")),
      BitBtn6(namedButton(this, "BitBtn6", "返回")), DBGrid1(new QueryGrid(this)),
      sb1(new StatusPanels({100, 100, 110, 120}, this)) {
    setObjectName(QStringLiteral("TFormspxhcxr"));
    setWindowTitle(QStringLiteral("商品消费查询"));
    setWindowState(Qt::WindowMaximized);
    fromBox->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    toBox->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    fromBox->setNextBox(toBox->box());
    Edit3->setObjectName(QStringLiteral("Edit3"));
    ComboBox1->addItems({QStringLiteral("所有"), QStringLiteral("是"), QStringLiteral("否")});
    ComboBox2->setMinimumWidth(100);
    // One radio button is checked from the start, so the first query covers both open and paid
    // bills.
    rb1->setChecked(true);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    // The first entry of each column is a field name. selectedBill reads djh, khkh, khmc, drq,
    // sfjz and sfczk by these same names, so renaming a field in the query affects deletion and
    // reprint as well as the display.
    DBGrid1->setColumns({{QStringLiteral("khkh"), QStringLiteral("卡号"), 100},
                         {QStringLiteral("khmc"), QStringLiteral("姓名"), 80},
                         {QStringLiteral("spbh"), QStringLiteral("商品编号"), 80},
                         {QStringLiteral("spmc"), QStringLiteral("商品名称"), 120},
                         {QStringLiteral("dw"), QStringLiteral("单位"), 50},
                         {QStringLiteral("dj"), QStringLiteral("单价"), 60},
                         {QStringLiteral("sl"), QStringLiteral("数量"), 50},
                         {QStringLiteral("je"), QStringLiteral("金额"), 70},
                         {QStringLiteral("zk"), QStringLiteral("折扣"), 50},
                         {QStringLiteral("zkhje"), QStringLiteral("优惠后金额"), 80},
                         {QStringLiteral("djh"), QStringLiteral("单据号"), 140},
                         {QStringLiteral("drq"), QStringLiteral("日期"), 90},
                         {QStringLiteral("sfjz"), QStringLiteral("结账否"), 60},
                         {QStringLiteral("sfczk"), QStringLiteral("是否储值卡"), 80},
                         {QStringLiteral("czy"), QStringLiteral("操作员"), 70}});
    // Panels 0 and 2 hold fixed captions; queryGoodsBills writes the figures into panels 1 and 3
    // beside them.
    sb1->setText(0, QStringLiteral("总记录数："));
    sb1->setText(2, QStringLiteral("总优惠后金额："));

    auto* conditions = new QHBoxLayout;
    conditions->addWidget(new QLabel(QStringLiteral("日期从"), this));
    conditions->addWidget(fromBox);
    conditions->addWidget(new QLabel(QStringLiteral("到"), this));
    conditions->addWidget(toBox);
    conditions->addWidget(new QLabel(QStringLiteral("会员卡号"), this));
    Edit3->setFixedWidth(120);
    conditions->addWidget(Edit3);
    conditions->addWidget(new QLabel(QStringLiteral("是否储值卡"), this));
    conditions->addWidget(ComboBox1);
    conditions->addWidget(new QLabel(QStringLiteral("操作员"), this));
    conditions->addWidget(ComboBox2);
    conditions->addStretch();
    auto* buttons = new QHBoxLayout;
    for (QRadioButton* r : {rb1, rb2, rb3})
        buttons->addWidget(r);
    buttons->addSpacing(20);
    for (QPushButton* b : {BitBtn3, BitBtn5, BitBtn9, BitBtn4, BitBtn6})
        buttons->addWidget(b);
    auto* Label5 = new QLabel(QStringLiteral("提示：请先点击“查询”按钮！"), this);
    Label5->setObjectName(QStringLiteral("Label5"));
    Label5->setStyleSheet(QStringLiteral("color: red"));
    buttons->addWidget(Label5);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(conditions);
    layout->addLayout(buttons);
    // The stretch factor of 1 gives the grid the spare height, while the rows above and the status
    // line keep theirs.
    layout->addWidget(DBGrid1, 1);
    layout->addWidget(sb1);

    connect(BitBtn3, &QPushButton::clicked, this, &TFormspxhcxr::queryGoodsBills);
    // An empty grid is skipped silently, so no export starts without records.
    connect(BitBtn5, &QPushButton::clicked, this, [this] {
        if (DBGrid1->hasRecords())
            exportGridToExcel(*DBGrid1);
    });
    connect(BitBtn9, &QPushButton::clicked, this, &TFormspxhcxr::reprintGoodsBill);
    connect(BitBtn4, &QPushButton::clicked, this, &TFormspxhcxr::deleteGoodsBill);
    connect(BitBtn6, &QPushButton::clicked, this, &QWidget::close);

    // No query runs before "查询".
    fromBox->setDate(appclock::today().addDays(-30));
    // The default range ends today and starts 30 days earlier: opened on 31 March, it runs from 1
    // March to 31 March.
    toBox->setDate(appclock::today());
    Edit3->clear();
    ComboBox1->setCurrentIndex(0);
    // Filling the operator list needs the database, so it comes last and guarded: if it fails, the
    // window is already laid out and connected.
    guarded([this] { formparts::fillOperatorBox(ComboBox2, mainDb()); });
}

// The whole query is one guarded step, and the figures are written at its end. If a date is
// refused or a statement fails, the code below that point is skipped and the panels are not
// updated.
void TFormspxhcxr::queryGoodsBills() {
    guarded([this] {
        goodsbills::Filter filter;
        filter.cardPrefix = Edit3->text();
        filter.from = fromBox->text();
        filter.to = toBox->text();
        filter.storedValue = ComboBox1->currentText();
        // rb1 needs no test of its own: when neither rb2 nor rb3 is checked, the filter falls
        // through to All.
        filter.settled = rb2->isChecked()   ? goodsbills::Filter::Settled::Open
                         : rb3->isChecked() ? goodsbills::Filter::Settled::Paid
                                            : goodsbills::Filter::Settled::All;
        filter.operatorName = ComboBox2->currentText();
        const goodsbills::Select s = goodsbills::select(filter); // the dates are checked first
        DBGrid1->open(mainDb(), s.list, s.bind);
        // The total is a second statement bound by the same s.bind as the list, so both must take
        // the same parameters; a condition added to one has to be added to the other.
        Query total(mainDb(), s.total);
        s.bind(total);
        total.exec();
        // The cursor stands before the first row after exec, so this step is needed before the
        // total can be read.
        total.next();
        sb1->setText(1, QString::number(DBGrid1->recordCount()));
        // The field name must match the one the total statement gives its result. The sum is
        // rounded to money before it is shown.
        sb1->setText(3, numberText(roundMoney(total.number(QStringLiteral("expr1000")))));
    });
}

namespace {

// Copies what identifies the bill out of the current grid row. The grid lists lines, so the row
// stands for the whole bill through its djh. The callers test hasRecords first, because there must
// be a row to read. The time part of drq is dropped.
goodsbills::BillRow selectedBill(const QueryGrid& list) {
    goodsbills::BillRow row;
    row.djh = list.text(QStringLiteral("djh"));
    row.khkh = list.text(QStringLiteral("khkh"));
    row.khmc = list.text(QStringLiteral("khmc"));
    row.drq = list.dateTime(QStringLiteral("drq")).date();
    row.sfjz = list.text(QStringLiteral("sfjz"));
    row.sfczk = list.text(QStringLiteral("sfczk"));
    return row;
}

} // namespace

void TFormspxhcxr::deleteGoodsBill() {
    if (!DBGrid1->hasRecords())
        return;
    // The right to delete is tested by operator code before the question is asked; the operator
    // name is what goes along with the deletion.
    if (!isSuperUser(shared.operatorCode)) {
        showMessage(QStringLiteral("您不是admin 操作员不能使用本功能！"));
        return;
    }
    // Read before the question, so the bill number the operator confirms is the one passed to
    // deleteBill.
    const goodsbills::BillRow row = selectedBill(*DBGrid1);
    if (dialogs().messageBox(
            QStringLiteral("您确定要删除单据号为:") + row.djh + QStringLiteral("的商品消费记录吗？"),
            QStringLiteral("询问"), MessageButtons::YesNo, MessageIcon::Question) != Answer::Yes)
        return;
    // The list is read again only after a successful deletion. It uses the conditions now on
    // screen, so boxes changed since the last query take effect here.
    if (guarded([&] { goodsbills::deleteBill(mainDb(), row, shared.operatorName); }))
        queryGoodsBills();
}

void TFormspxhcxr::reprintGoodsBill() {
    if (!DBGrid1->hasRecords())
        return;
    const goodsbills::BillRow row = selectedBill(*DBGrid1);
    guarded([&] {
        // The bill is rebuilt from the main database before fill is called, so a failed read never
        // reaches the receipt's scratch data. The preview works from that data and must come after
        // it.
        goodsreceipt::fill(dbhouse->bdado, goodsbills::reprint(mainDb(), row));
        goodsreceipt::preview(dbhouse->bdado);
    });
}
