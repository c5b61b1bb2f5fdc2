/*
 * Lets the operator pick an earlier renter from a list, search it, or delete an entry. pickRenter
 * opens the full list, runs the dialog modally and hands back the current row, or nothing. Button,
 * double click and Enter in the list end in the same accept, so there is one way to confirm. The
 * dialog itself returns no data: pickRenter reads the grid after it closes and while it still
 * exists.
 */
#include "rental/dcfyxx.h"

#include "platform/dialogs/dialogs.h"
#include "platform/grid/querygrid.h"
#include "rental/ridedialog.h"
#include "rental/ridelogs.h"
#include "shell/dbware.h"
#include "shell/guarded.h"
#include "shell/namedbutton.h"

#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TFormdcfy::TFormdcfy(QWidget* parent)
    : QDialog(parent, rideDialogFlags), Edit1(new QLineEdit(this)),
      BitBtn1(namedButton(this, "BitBtn1", "确定")), BitBtn2(namedButton(this, "BitBtn2", "取消")),
      BitBtn3(namedButton(this, "BitBtn3", "查询")), BitBtn4(namedButton(this, "BitBtn4", "删除")),
      DBGrid1(new QueryGrid(this)) {
    setObjectName(QStringLiteral("TFormdcfy"));
    setWindowTitle(QStringLiteral("租车人信息"));
    Edit1->setObjectName(QStringLiteral("Edit1"));
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setColumns({{QStringLiteral("xm"), QStringLiteral("姓名"), 110},
                         {QStringLiteral("lxdh"), QStringLiteral("电话"), 120},
                         {QStringLiteral("sfzh"), QStringLiteral("身份证号"), 170}});

    auto* conditions = new QGroupBox(QStringLiteral("查询条件"), this);
    auto* row = new QHBoxLayout(conditions);
    row->addWidget(BitBtn1);
    row->addWidget(BitBtn2);
    row->addSpacing(12);
    row->addWidget(new QLabel(QStringLiteral("输入姓名或电话"), conditions));
    row->addWidget(Edit1, 1);
    row->addWidget(BitBtn3);
    row->addWidget(BitBtn4);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(conditions);
    layout->addWidget(DBGrid1, 1);
    resize(560, 380);

    // Key presses reach the grid and not the dialog while the list has the focus, so the dialog
    // has to watch the grid to catch Enter.
    DBGrid1->installEventFilter(this);
    connect(DBGrid1, &DataGrid::recordDoubleClicked, BitBtn1, &QPushButton::click);
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    connect(BitBtn3, &QPushButton::clicked, this, &TFormdcfy::BitBtn3Click);
    connect(BitBtn4, &QPushButton::clicked, this, &TFormdcfy::BitBtn4Click);
}

// Puts the focus on the list instead of the search box, so Enter picks a row as soon as the dialog
// opens.
void TFormdcfy::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    DBGrid1->setFocus();
}

// Enter in the list picks the row, as 确定 does.
bool TFormdcfy::eventFilter(QObject* watched, QEvent* event) {
    if (watched == DBGrid1 && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            BitBtn1->click();
            // Returning true ends the handling of this key press. Otherwise the grid would still
            // receive an Enter that has already confirmed the dialog.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// The statement and its binder come from one ListSelect and must be passed together, because the
// binder fills that statement's placeholders.
void TFormdcfy::BitBtn3Click() {
    guarded([this] {
        const ListSelect s = renters::search(Edit1->text());
        DBGrid1->open(dbhouse->adoacccon, s.statement, s.bind);
    });
}

void TFormdcfy::BitBtn4Click() {
    if (!DBGrid1->hasRecords())
        return;
    if (!askYesNo(QStringLiteral("您确定要删除你选择的这条记录吗？"), QStringLiteral("询问")))
        return;
    // The list is read again only if the removal succeeded. It is read through the search, so it
    // follows the text now in Edit1 and not the query that filled the grid before.
    if (guarded([this] { renters::remove(dbhouse->adoacccon, DBGrid1->integer(QStringLiteral("iid"))); }))
        BitBtn3Click();
}

std::optional<PickedRenter> pickRenter(QWidget* owner) {
    TFormdcfy picker(owner);
    const ListSelect all = renters::all();
    // If the list cannot be read, the dialog is not shown and the caller gets the same empty
    // result as after a cancel.
    if (!guarded([&] { picker.DBGrid1->open(dbhouse->adoacccon, all.statement, all.bind); }))
        return std::nullopt;
    // Confirming an empty list is accepted by the dialog, so the current record is tested as well;
    // without a row there is nobody to return.
    if (dialogs().runModal(picker) != QDialog::Accepted || picker.DBGrid1->currentRecord() < 0)
        return std::nullopt;
    const QueryGrid& g = *picker.DBGrid1;
    return PickedRenter{g.text(QStringLiteral("xm")), g.text(QStringLiteral("lxdh")),
                        g.text(QStringLiteral("sfzh"))};
}
