/*
 * Edits one lendable item and hands it to lending::saveItem together with shown_, the item as it
 * was loaded, or nothing for a new one. What saveItem reports, Inserted or Updated, decides how
 * the dialog goes on. The owner hears of each write through saved, while the dialog still exists.
 */
#include "rental/xzwp.h"

#include "platform/dialogs/buttonrow.h"
#include "platform/dialogs/dialogs.h"
#include "platform/text/displaytext.h"
#include "shell/dbware.h"
#include "shell/formparts.h"
#include "shell/guarded.h"
#include "shell/namedbutton.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TFormxzwp::TFormxzwp(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                         Qt::WindowCloseButtonHint),
      Edit1(formparts::box("Edit1", this)), Edit2(formparts::box("Edit2", this)),
      Edit3(formparts::box("Edit3", this)), Edit4(formparts::box("Edit4", this)),
      BitBtn1(namedButton(this, "BitBtn1", "保存")), BitBtn2(namedButton(this, "BitBtn2", "取消")) {
    setObjectName(QStringLiteral("TFormxzwp"));
    setWindowTitle(QStringLiteral("物品信息"));
    // Only the text boxes are held to a column; the stock is checked as a number when saving.
    // Spelling out std::pair once gives the list its element type.
    for (auto [b, column] : {std::pair{Edit1, "wpbh"}, {Edit2, "wpmc"}, {Edit3, "dw"}})
        formparts::holdToColumn(b, "x_wpb", column);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("物品编号"), Edit1);
    form->addRow(QStringLiteral("物品名称"), Edit2);
    form->addRow(QStringLiteral("    单位"), Edit3);
    form->addRow(QStringLiteral("库存数量"), Edit4);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addSpacing(8);
    layout->addLayout(centredButtons({BitBtn1, BitBtn2}));
    setFixedSize(320, 200);

    connect(BitBtn1, &QPushButton::clicked, this, &TFormxzwp::saveItem);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}

void TFormxzwp::showItem(const lending::Item& item) {
    shown_ = item;
    Edit1->setText(item.wpbh);
    Edit2->setText(item.wpmc);
    Edit3->setText(item.dw);
    Edit4->setText(numberText(item.sl));
}

void TFormxzwp::saveItem() {
    if (Edit2->text().trimmed().isEmpty()) {
        showMessage(lending::kItemNameEmptyMessage);
        return;
    }
    // A blank stock counts as 0, and the box shows the value that is saved.
    if (Edit4->text().trimmed().isEmpty())
        Edit4->setText(QStringLiteral("0"));
    lending::Saved outcome = lending::Saved::Inserted;
    const bool written = guarded([&] {
        lending::Item typed;
        typed.wpbh = Edit1->text();
        typed.wpmc = Edit2->text();
        typed.dw = Edit3->text();
        typed.sl = numberFromText(Edit4->text()); // read before anything is written
        outcome = lending::saveItem(dbhouse->adoacccon, typed, shown_);
    });
    // Nothing is cleared after a failure, so the entry can be corrected and saved again.
    if (!written) {
        Edit4->setFocus();
        return;
    }
    emit saved();
    if (outcome == lending::Saved::Updated) {
        accept();
        return;
    }
    showMessage(QStringLiteral("保存成功！"));
    // Needed when a loaded item was saved under another code or name and so inserted: without the
    // reset the next entry would still be passed on with the old item.
    shown_.reset();
    for (QLineEdit* box : {Edit1, Edit2, Edit3, Edit4})
        box->clear();
    Edit1->setFocus();
}
