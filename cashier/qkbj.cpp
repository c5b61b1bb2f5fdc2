/*
 * Lists bills in arrears, previews their receipts and starts their later payment. The number box
 * can be picked from or typed in, and chosen_ tells the two apart: a picked number shows that one
 * bill, any typed text shows the whole arrears list. Payment needs a picked number, the preview
 * only a current row. After the payment dialog fillNumbers reads the numbers again and returns to
 * the starting state.
 */
#include "cashier/qkbj.h"

#include "cashier/qrqkbj.h"
#include "cashier/reprint.h"
#include "cashier/stationform.h"
#include "platform/dialogs/dialogs.h"
#include "platform/grid/querygrid.h"
#include "shell/dbware.h"
#include "shell/formparts.h"
#include "shell/guarded.h"
#include "shell/namedbutton.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TFormqkbj::TFormqkbj(QWidget* parent)
    : QWidget(parent), ComboBox1(formparts::choiceBox("ComboBox1", this, {}, true)),
      DBGrid1(new QueryGrid(this)) {
    setWindowTitle(QStringLiteral("欠款补交"));
    setWindowState(Qt::WindowMaximized);
    ComboBox1->setMinimumWidth(200);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));

    QPushButton* pay = namedButton(this, "spSkinButton4", "补款");
    QPushButton* look = namedButton(this, "spSkinButton2", "预览");
    QPushButton* back = namedButton(this, "spSkinButton1", "返回");
    auto* top = new QHBoxLayout;
    top->addWidget(formparts::namedLabel("Label1", "欠款流水号", this));
    top->addWidget(ComboBox1);
    top->addLayout(stationform::buttonRow(this, {pay, look, back}), 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(DBGrid1, 1);

    // Picking an entry also changes the edit text, so both handlers run. In either order the pick
    // stands: this one sets chosen_ last, or the other sees the text of the chosen entry and
    // returns.
    connect(ComboBox1, &QComboBox::activated, this, [this](int index) {
        chosen_ = index;
        ComboBox1Change();
    });
    connect(ComboBox1, &QComboBox::editTextChanged, this, [this](const QString& text) {
        if (chosen_ >= 0 && text == ComboBox1->itemText(chosen_))
            return;
        // Altering a picked number by even one character drops the choice. The text is not used as
        // a filter.
        chosen_ = -1;
        ComboBox1Change();
    });
    connect(pay, &QPushButton::clicked, this, &TFormqkbj::spSkinButton4Click);
    connect(look, &QPushButton::clicked, this, &TFormqkbj::spSkinButton2Click);
    connect(back, &QPushButton::clicked, this, &QWidget::close);
    fillNumbers();
}

void TFormqkbj::fillNumbers() {
    guarded([this] {
        // Filling the box changes its edit text, which would otherwise run ComboBox1Change and
        // open a list while the numbers are still being loaded.
        const QSignalBlocker quiet(ComboBox1);
        stationform::fill(ComboBox1, resettle::arrearsNumbers(dbhouse->adoacccon));
    });
    // Indexes into the old list mean nothing after a refill, so the choice is dropped and the grid
    // closed with it.
    chosen_ = -1;
    DBGrid1->close();
}

void TFormqkbj::ComboBox1Change() {
    const QString typed = chosen_ >= 0 ? ComboBox1->itemText(chosen_) : QString();
    guarded([&] {
        if (chosen_ < 0)
            DBGrid1->open(
                dbhouse->adoacccon,
                QStringLiteral("select * from ftxhhzb where sfybz= :no and jzfs= :jzfs order by iid"),
                [](Query& q) {
                    q.bind(QStringLiteral("no"), QStringLiteral("否"))
                        .bind(QStringLiteral("jzfs"), resettle::arrearsState);
                });
        else
            DBGrid1->open(dbhouse->adoacccon, QStringLiteral("select * from ftxhhzb where reallsh= :reallsh"),
                          [typed](Query& q) { q.bind(QStringLiteral("reallsh"), typed); });
    });
}

void TFormqkbj::spSkinButton4Click() {
    // A row of the full list is not enough to pay from: its number has to be picked in the box
    // first.
    if (chosen_ < 0) {
        showMessage(QStringLiteral("请先选择欠款流水号！"));
        return;
    }
    if (!DBGrid1->isOpen())
        return;
    if (DBGrid1->recordCount() == 0) {
        showMessage(QStringLiteral("没有欠款单！"));
        return;
    }
    const resettle::ShownBill bill = shownBill(*DBGrid1);
    QString station;
    if (!guarded([&] { station = resettle::stationName(dbhouse->adoacccon, bill); }))
        return;
    TFormqrqkbj dialog(bill, this);
    dialog.Edit4->setText(station);
    dialog.Edit1->clear();
    dialog.Edit2->clear();
    dialogs().runModal(dialog);
    // Runs after a cancelled dialog too, so the cashier picks a number again in both cases.
    fillNumbers();
}

// Works from the grid's current row, so a bill can be previewed from the full list without picking
// its number. Header and receipt are read in one guarded block; if either fails no preview opens.
void TFormqkbj::spSkinButton2Click() {
    if (!DBGrid1->hasRecords())
        return;
    guarded([this] {
        const basedata::ReceiptHeader header = basedata::receiptHeader(dbhouse->adoacccon);
        stationreceipt::preview(
            reprint::arrearsReceiptOf(dbhouse->adoacccon, DBGrid1->text(QStringLiteral("reallsh")), header));
    });
}
