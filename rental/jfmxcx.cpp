/*
 * Lists points rows for a card number, a day range and a voided state, and can take the card
 * number from a Mifare card. The constructor builds and wires the window and fills the date boxes,
 * but opens no list. Pressing the query button and a successful card read both end in query(),
 * which turns the boxes into one ListSelect and hands its statement and binder to the grid. The
 * export button works on whatever rows the grid then holds.
 */
#include "rental/jfmxcx.h"

#include "cards/mifare.h"
#include "platform/clock.h"
#include "platform/dialogs/dialogs.h"
#include "platform/grid/querygrid.h"
#include "rental/ridelogs.h"
#include "shell/datebox.h"
#include "shell/dbware.h"
#include "shell/gridexport.h"
#include "shell/guarded.h"
#include "shell/namedbutton.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TFormjfmxcx::TFormjfmxcx(QWidget* parent)
    : QWidget(parent), fromBox(new DateBox(QStringLiteral("Edit1"), QStringLiteral("BitBtn6"), this)),
      toBox(new DateBox(QStringLiteral("Edit2"), QStringLiteral("BitBtn7"), this)),
      Edit3(new QLineEdit(this)), rb1(namedRadio(this, "rb1", "所有")),
      rb2(namedRadio(this, "rb2", "未作废")), rb3(namedRadio(this, "rb3", "已作废")),
      BitBtn1(namedButton(this, "BitBtn1", "查询")), BitBtn2(namedButton(this, "BitBtn2", "导出Excel")),
      BitBtn3(namedButton(this, "BitBtn3", "返回")), BitBtn4(namedButton(this, "BitBtn4", "读卡")),
      DBGrid1(new QueryGrid(this)) {
    setWindowTitle(QStringLiteral("积分明细查询"));
    fromBox->setNextBox(toBox->box());
    for (DateBox* box : {fromBox, toBox})
        box->setFixedWidth(150);
    Edit3->setObjectName(QStringLiteral("Edit3"));
    Edit3->setFixedWidth(120);
    // query() tests only rb2 and rb3, so this start state means every row, voided or not.
    rb1->setChecked(true);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setColumns({{QStringLiteral("khkh"), QStringLiteral("卡号"), 100},
                         {QStringLiteral("khmc"), QStringLiteral("姓名"), 80},
                         {QStringLiteral("klx"), QStringLiteral("卡类型"), 80},
                         {QStringLiteral("drq"), QStringLiteral("日期"), 90},
                         {QStringLiteral("xhje"), QStringLiteral("消费金额"), 80},
                         {QStringLiteral("jf"), QStringLiteral("积分"), 70},
                         {QStringLiteral("sfzf"), QStringLiteral("作废否"), 60},
                         {QStringLiteral("czy"), QStringLiteral("操作员"), 80}});

    auto* conditions = new QGroupBox(QStringLiteral("查询条件"), this);
    auto* row1 = new QHBoxLayout;
    row1->addWidget(new QLabel(QStringLiteral("日期从"), conditions));
    row1->addWidget(fromBox);
    row1->addWidget(new QLabel(QStringLiteral("到"), conditions));
    row1->addWidget(toBox);
    row1->addWidget(new QLabel(QStringLiteral("会员卡号"), conditions));
    row1->addWidget(Edit3);
    row1->addSpacing(12);
    // The layout moves the three buttons into the same group box. Qt makes radio buttons with one
    // parent exclude each other, so checking one clears the others.
    for (QRadioButton* r : {rb1, rb2, rb3})
        row1->addWidget(r);
    row1->addStretch();
    auto* row2 = new QHBoxLayout;
    for (QPushButton* b : {BitBtn1, BitBtn4, BitBtn2, BitBtn3})
        row2->addWidget(b);
    row2->addStretch();
    auto* groupLayout = new QVBoxLayout(conditions);
    groupLayout->addLayout(row1);
    groupLayout->addLayout(row2);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(conditions);
    layout->addWidget(DBGrid1, 1);
    resize(860, 560);

    connect(BitBtn1, &QPushButton::clicked, this, &TFormjfmxcx::query);
    // With no rows in the grid the click does nothing, without a message.
    connect(BitBtn2, &QPushButton::clicked, this, [this] {
        if (DBGrid1->hasRecords())
            exportGridToExcel(*DBGrid1);
    });
    connect(BitBtn3, &QPushButton::clicked, this, &QWidget::close);
    connect(BitBtn4, &QPushButton::clicked, this, &TFormjfmxcx::readCard);

    // Nothing is listed before "查询".
    fromBox->setDate(appclock::today().addDays(-30));
    // On 31 March the boxes start as 1 March and 31 March.
    toBox->setDate(appclock::today());
}

// A date box that is not a date leaves the list empty.
void TFormjfmxcx::query() {
    // The old rows go before the new statement is built, so a failure further down cannot leave
    // them standing under conditions they do not match.
    DBGrid1->close();
    guarded([this] {
        const ridelogs::Voided voided = rb2->isChecked()   ? ridelogs::Voided::No
                                        : rb3->isChecked() ? ridelogs::Voided::Yes
                                                           : ridelogs::Voided::All;
        // The dates go in as typed text, so building the statement can already fail. It then fails
        // before the grid is opened.
        const ListSelect s = ridelogs::pointsRows(Edit3->text(), fromBox->text(), toBox->text(), voided);
        DBGrid1->open(dbhouse->adoacccon, s.statement, s.bind);
    });
}

// The card on the reader; a card without a number in its block is a failed read, not a
// search for every card.
void TFormjfmxcx::readCard() {
    // There are three outcomes: no value ends quietly, an empty number gives the message below,
    // and a number starts a query.
    const std::optional<QString> number = readMifareCardNumber();
    if (!number)
        return; // told already
    if (number->isEmpty()) {
        showMessage(QStringLiteral("读写卡出错！"));
        return;
    }
    // The number replaces what was typed. The dates and the voided state stay as set and still
    // narrow the search.
    Edit3->setText(*number);
    query();
}
