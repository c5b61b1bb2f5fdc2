/*
 * Computes and shows the card and cash takings, refunds and net income of a period, and prints a
 * summary of them. A table, resultRows, drives both the layout and the filling: buildResults
 * creates one numbered box per entry in edits_, and showTotals writes the figures to the boxes by
 * those numbers. Printing does not compute anything; it copies the texts from the boxes, together
 * with the period kept in shownPeriod_ when they were computed.
 */
#include "goods/cwcx.h"

#include "goods/financereport.h"
#include "platform/clock.h"
#include "platform/db/query.h"
#include "platform/dialogs/dialogs.h"
#include "platform/readonlybox.h"
#include "shell/datebox.h"
#include "shell/dbware.h"
#include "shell/formparts.h"
#include "shell/global.h"
#include "shell/guarded.h"
#include "shell/helpers.h"
#include "shell/namedbutton.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace {

// The rows of results: the total's box and the boxes of its split (cash, WeChat, Alipay,
// bank card, other), 0 where a row has no split.
struct ResultRow {
    const char* group;
    const char* caption;
    int total;
    std::array<int, 5> split;
};
// The order matters in two ways. Rows with the same group name must stay next to each other, since
// buildResults starts a new frame whenever the name changes, and showTotals refers to rows by
// index. The numbers are box numbers and indexes into edits_, so each must be unique and below 36.
const ResultRow resultRows[] = {
    {"收入情况", "发卡金额", 3, {21, 22, 23, 24, 25}},
    {"收入情况", "卡充值金额", 4, {16, 17, 18, 19, 20}},
    {"收入情况", "非储值卡现收金额\n(临时卡收费金额)", 8, {15, 11, 12, 13, 14}},
    {"储值会员卡消费金额", "储值卡消费金额", 9, {}},
    {"储值会员卡消费金额", "次数卡消费次数", 5, {}},
    {"支出情况", "退卡金额", 6, {26, 27, 28, 29, 30}},
    {"收入金额", "合计金额", 7, {31, 32, 33, 34, 35}},
    {"未退押金金额", "未退押金金额", 10, {}},
};
// In the order of ResultRow::split and of the parts array in showTotals; the three must change
// together.
const char* const splitCaptions[5] = {"其中现金金额", "其中微信", "支付宝", "银行卡", "其它"};

} // namespace

TFormcwcx::TFormcwcx(QWidget* parent)
    : QWidget(parent), fromBox(new DateBox(QStringLiteral("Edit1"), QStringLiteral("BitBtn4"), this)),
      dtp1(new QTimeEdit(this)), toBox(new DateBox(QStringLiteral("Edit2"), QStringLiteral("BitBtn5"), this)),
      dtp2(new QTimeEdit(this)), ComboBox2(formparts::choiceBox("ComboBox2", this)),
      BitBtn1(namedButton(this, "BitBtn1", "统计")), BitBtn2(namedButton(this, "BitBtn2", "打印")),
      BitBtn6(namedButton(this, "BitBtn6", "报表设计")), BitBtn3(namedButton(this, "BitBtn3", "返回")),
      pg1(new QProgressBar(this)) {
    setObjectName(QStringLiteral("TFormcwcx"));
    setWindowTitle(QStringLiteral("财务统计"));
    setWindowState(Qt::WindowMaximized);
    fromBox->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    toBox->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    fromBox->setNextBox(toBox->box());
    for (QTimeEdit* t : {dtp1, dtp2})
        t->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    dtp1->setObjectName(QStringLiteral("dtp1"));
    dtp2->setObjectName(QStringLiteral("dtp2"));
    ComboBox2->setEditable(true);
    ComboBox2->setMinimumWidth(110);
    pg1->setObjectName(QStringLiteral("pg1"));
    pg1->setRange(0, 100);
    pg1->setValue(0);

    auto* Label8 = new QLabel(
        QStringLiteral("提示：储值会员卡消费金额不作为收入，因其在发、充卡时就已作为收入计算了!"), this);
    Label8->setObjectName(QStringLiteral("Label8"));
    Label8->setStyleSheet(QStringLiteral("color: red"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(buildConditions());
    layout->addWidget(buildResults());
    layout->addWidget(pg1);
    layout->addWidget(Label8);
    layout->addStretch();

    connect(BitBtn1, &QPushButton::clicked, this, &TFormcwcx::computeFinanceTotals);
    connect(BitBtn2, &QPushButton::clicked, this, &TFormcwcx::printFinanceReport);
    connect(BitBtn6, &QPushButton::clicked, this,
            [] { dialogs().openExternally(financereport::templatePath()); });
    connect(BitBtn3, &QPushButton::clicked, this, &QWidget::close);

    // The default period runs from midnight 30 days ago to the moment the form was created: opened
    // on 31 March at 14:05, it starts on 1 March at 00:00:00 and ends on 31 March at 14:05.
    fromBox->setDate(appclock::today().addDays(-30));
    toBox->setDate(appclock::today());
    // Safe only after buildResults has run, because the entries of edits_ are null until makeBox
    // fills them.
    for (int n : {3, 4, 8, 9, 6, 7})
        edits_[n]->clear();
    dtp1->setTime(QTime(0, 0, 0));
    dtp2->setTime(appclock::now().time());
    guarded([this] { formparts::fillOperatorBox(ComboBox2, dbhouse->adoacccon); });
}

QWidget* TFormcwcx::buildConditions() {
    auto* group = new QGroupBox(QStringLiteral("查询条件"), this);
    auto* row = new QHBoxLayout(group);
    row->addWidget(new QLabel(QStringLiteral("日期从"), this));
    row->addWidget(fromBox);
    row->addWidget(new QLabel(QStringLiteral("时间"), this));
    row->addWidget(dtp1);
    row->addSpacing(12);
    row->addWidget(new QLabel(QStringLiteral("到"), this));
    row->addWidget(toBox);
    row->addWidget(new QLabel(QStringLiteral("时间"), this));
    row->addWidget(dtp2);
    row->addSpacing(12);
    row->addWidget(new QLabel(QStringLiteral("操作员"), this));
    row->addWidget(ComboBox2);
    row->addSpacing(12);
    for (QPushButton* b : {BitBtn1, BitBtn2, BitBtn6, BitBtn3})
        row->addWidget(b);
    row->addStretch();
    return group;
}

QWidget* TFormcwcx::buildResults() {
    auto* results = new QWidget(this);
    auto* layout = new QVBoxLayout(results);
    layout->setContentsMargins(0, 0, 0, 0);
    // Creates a result box and registers it under its number, which also gives its object name: 21
    // becomes "Edit21" in edits_[21]. Entries 0 to 2 remain null, as no row uses them; Edit1 and
    // Edit2 are the date boxes.
    auto makeBox = [this](int n) {
        auto* b = new QLineEdit(this);
        b->setObjectName(QStringLiteral("Edit%1").arg(n));
        setBoxReadOnly(b);
        b->setFixedWidth(100);
        edits_[n] = b;
        return b;
    };
    QString currentGroup;
    QGridLayout* grid = nullptr;
    int gridRow = 0;
    for (const ResultRow& r : resultRows) {
        // The first row always enters here, since currentGroup starts empty, and that is what
        // gives grid its first value before it is used below.
        if (currentGroup != QString::fromUtf8(r.group)) {
            currentGroup = QString::fromUtf8(r.group);
            auto* group = new QGroupBox(currentGroup, results);
            grid = new QGridLayout(group);
            layout->addWidget(group);
            gridRow = 0;
        }
        auto* caption = new QLabel(QString::fromUtf8(r.caption), results);
        caption->setFixedWidth(120);
        grid->addWidget(caption, gridRow, 0, Qt::AlignRight);
        grid->addWidget(makeBox(r.total), gridRow, 1);
        // A split written as {} is five zeros, so the loop ends at once and the row has only its
        // total. Captions and boxes alternate from column 2: cash takes columns 2 and 3, the fifth
        // method columns 10 and 11, which leaves column 12 to absorb the spare width.
        for (int i = 0; i < 5 && r.split[i] != 0; ++i) {
            grid->addWidget(new QLabel(QString::fromUtf8(splitCaptions[i]), results), gridRow, 2 + 2 * i,
                            Qt::AlignRight);
            grid->addWidget(makeBox(r.split[i]), gridRow, 3 + 2 * i);
        }
        grid->setColumnStretch(12, 1);
        ++gridRow;
    }
    return results;
}

// The boxes' period: each date at its time of day. UserError when a date box is not a date.
FinancePeriod TFormcwcx::periodOnScreen() const {
    FinancePeriod period;
    period.start = QDateTime(fromBox->dateTime().date(), dtp1->time());
    period.end = QDateTime(toBox->dateTime().date(), dtp2->time());
    period.operatorName = ComboBox2->currentText();
    return period;
}

void TFormcwcx::computeFinanceTotals() {
    guarded([this] {
        // The period is read once and used for both the computation and shownPeriod_, so the two
        // cannot differ if the boxes are edited later.
        const FinancePeriod period = periodOnScreen();
        // The leading :: is needed: without it the name would find this member function instead of
        // the free function that does the calculation.
        const FinanceTotals totals = ::computeFinanceTotals(dbhouse->adoacccon, period,
                                                            [this](int percent) { pg1->setValue(percent); });
        showTotals(totals);
        // Set only after the figures are on screen. If the computation fails, the earlier figures
        // and the period they belong to stay together.
        shownPeriod_ = period;
        showMessage(QStringLiteral("统计完成！"));
        pg1->setValue(0);
    });
}

void TFormcwcx::showTotals(const FinanceTotals& t) {
    // Pairs each split with its index in resultRows. The refunds use index 5, so their total goes
    // to box 6 and their parts to boxes 26 to 30. Only rows with a full split may be listed: a 0
    // in split would lead to the null entry edits_[0]. The rows without one are written by box
    // number below.
    const QList<QPair<const MethodSplit*, int>> splits = {
        {&t.issue, 0}, {&t.topUp, 1}, {&t.cashTakings, 2}, {&t.refunds, 5}, {&t.income, 6}};
    for (const auto& [split, row] : splits) {
        const ResultRow& r = resultRows[row];
        edits_[r.total]->setText(numberText(split->total));
        // Box numbers do not always rise with the method: for the cash takings, cash goes to box
        // 15 and WeChat to box 11, as the table says.
        const double parts[5] = {split->cash, split->wechat, split->alipay, split->bank, split->other};
        for (int i = 0; i < 5; ++i)
            edits_[r.split[i]]->setText(numberText(parts[i]));
    }
    edits_[9]->setText(numberText(t.storedValueConsumption));
    edits_[5]->setText(numberText(t.countCardUses));
    edits_[10]->setText(numberText(t.depositsHeld));
}

void TFormcwcx::printFinanceReport() {
    if (fromBox->isEmpty() || toBox->isEmpty()) {
        showMessage(QStringLiteral("日期不能！"));
        return;
    }
    if (ComboBox2->currentText().isEmpty()) {
        showMessage(QStringLiteral("操作员不能！"));
        return;
    }
    // The report gets the totals of six rows, but a split by payment method only for the net
    // income, from boxes 31 to 35. The count-card uses and the deposits held are not passed on. If
    // nothing has been computed yet, the period comes from the boxes.
    guarded([this] {
        FinanceReport r;
        r.sydw = globalSettings->strsydw;
        r.fkje = edits_[3]->text();
        r.czje = edits_[4]->text();
        r.xjje = edits_[8]->text();
        r.kxhje = edits_[9]->text();
        r.tkje = edits_[6]->text();
        r.srje = edits_[7]->text();
        r.xjjez = edits_[31]->text();
        r.wx = edits_[32]->text();
        r.zfb = edits_[33]->text();
        r.yh = edits_[34]->text();
        r.qt = edits_[35]->text();
        // The report names the period and operator of the figures it prints, not what the
        // boxes were changed to since.
        financereport::describePeriod(r, shownPeriod_ ? *shownPeriod_ : periodOnScreen(),
                                      shared.operatorName);
        // The preview reads from the same database connection, so the report data must be filled
        // in first.
        financereport::fill(dbhouse->bdado, r);
        financereport::preview(dbhouse->bdado);
    });
}
