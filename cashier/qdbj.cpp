/*
 * Lists the signed bills of one signing unit and starts the later payment of the one picked.
 * Choosing a unit opens the grid on its bills in the signed state; the pay button then reads the
 * current row, asks for confirmation, looks up the station name and runs Tformqrjzbj on that bill.
 * An accepted payment closes the grid, so a paid bill cannot be picked again from an outdated
 * list.
 */
#include "cashier/qdbj.h"

#include "cashier/checkout.h"
#include "cashier/qrjzbj.h"
#include "cashier/stationform.h"
#include "platform/dialogs/dialogs.h"
#include "platform/grid/querygrid.h"
#include "shell/dbware.h"
#include "shell/formparts.h"
#include "shell/guarded.h"
#include "shell/namedbutton.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TFormqdbj::TFormqdbj(QWidget* parent)
    : QWidget(parent), ComboBox1(formparts::choiceBox("ComboBox1", this)), DBGrid1(new QueryGrid(this)) {
    setWindowTitle(QStringLiteral("签单补交"));
    setWindowState(Qt::WindowMaximized);
    ComboBox1->setMaxVisibleItems(20);
    ComboBox1->setMinimumWidth(220);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setColumns({{"fjh", "餐台号", 70},
                         {"djsj", "就餐时间", 140, false, ColumnKind::DateTime},
                         {"jzsj", "挂帐时间", 140, false, ColumnKind::DateTime},
                         {"xsje", "消费金额", 80, false, ColumnKind::Money},
                         {"zkhje", "打折后金额", 80, false, ColumnKind::Money},
                         {"btje", "吧台金额", 80, false, ColumnKind::Money},
                         {"cbje", "厨部金额", 80, false, ColumnKind::Money},
                         {"qtje", "其它金额", 80, false, ColumnKind::Money},
                         {"rs", "人数", 50, false, ColumnKind::Number},
                         {"fpje", "发票金额", 80, false, ColumnKind::Money},
                         {"reallsh", "结帐单号", 140},
                         {"sgdh", "手工单号", 100}});

    QPushButton* pay = namedButton(this, "spSkinButton4", "补款");
    QPushButton* back = namedButton(this, "spSkinButton1", "返回");
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("挂帐单位"), this));
    top->addWidget(ComboBox1);
    top->addLayout(stationform::buttonRow(this, {pay, back}), 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(DBGrid1, 1);

    // The signal activated comes only from the user's choice, so filling the box below runs no
    // query. It also comes when the same unit is chosen again, which is how the list is brought
    // back after a payment.
    connect(ComboBox1, &QComboBox::activated, this, &TFormqdbj::ComboBox1Change);
    connect(pay, &QPushButton::clicked, this, &TFormqdbj::spSkinButton4Click);
    connect(back, &QPushButton::clicked, this, &QWidget::close);
    guarded([this] {
        ComboBox1->addItems(checkout::unitEntries(dbhouse->adoacccon));
        // A combo box selects its first entry when filled; clearing that makes the cashier choose,
        // and lets the pay button notice that no unit is chosen.
        ComboBox1->setCurrentIndex(-1);
    });
}

void TFormqdbj::ComboBox1Change() {
    const QString unit = checkout::unitNumberOf(ComboBox1->currentText());
    guarded([&] {
        // The join keeps only bills whose khkh is the dwbh of an existing unit, so those of a
        // deleted unit are not listed. The unit is captured by value and the binder does not
        // depend on this method's locals.
        DBGrid1->open(
            dbhouse->adoacccon,
            QStringLiteral("select h.*,q.dwmc from ftxhhzb h join qddwb q on h.khkh=q.dwbh "
                           "where h.khkh= :khkh and h.jzfs= :jzfs order by h.iid"),
            [unit](Query& q) {
                q.bind(QStringLiteral("khkh"), unit).bind(QStringLiteral("jzfs"), resettle::signedState);
            });
    });
}

void TFormqdbj::spSkinButton4Click() {
    if (ComboBox1->currentIndex() < 0) {
        showMessage(QStringLiteral("请选择挂帐单位！"));
        return;
    }
    // A unit without signed bills, or a grid closed after a payment, ends here silently.
    if (!DBGrid1->hasRecords())
        return;
    const QString reallsh = DBGrid1->text(QStringLiteral("reallsh"));
    if (dialogs().messageBox(QStringLiteral("您确定要补款流水号为") + reallsh, QStringLiteral("询问"),
                             MessageButtons::YesNo, MessageIcon::Question) != Answer::Yes)
        return;
    // Taken from the current row before the dialog opens, so the dialog gets the bill the cashier
    // has just confirmed.
    const resettle::ShownBill bill = shownBill(*DBGrid1);
    QString station;
    // If the station lookup fails the dialog is not opened, and the list stays for another try.
    if (!guarded([&] { station = resettle::stationName(dbhouse->adoacccon, bill); }))
        return;
    Tformqrjzbj dialog(bill, this);
    dialog.Edit4->setText(station);
    dialog.Edit1->clear();
    dialog.Edit2->clear();
    if (dialogs().runModal(dialog) == QDialog::Accepted)
        DBGrid1->close(); // empty until a unit is chosen again
}
