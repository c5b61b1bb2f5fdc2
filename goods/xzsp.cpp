/*
 * Shows one goods item in a fixed-size form, reads the boxes back into a GoodsItem and stores it
 * through goodscatalogue::saveItem. The constructor gives a blank form for a new item; showItem,
 * called after it, turns the form to an existing one. Saving keeps a fixed order: the checks that
 * can refuse, the guarded write, the saved() signal, the message, then the clearing of boxes for
 * the next entry.
 */
#include "goods/xzsp.h"

#include "platform/dialogs/buttonrow.h"
#include "platform/dialogs/dialogs.h"
#include "platform/readonlybox.h"
#include "platform/usererror.h"
#include "shell/dbware.h"
#include "shell/formparts.h"
#include "shell/guarded.h"
#include "shell/helpers.h"
#include "shell/namedbutton.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TFormxzsp::TFormxzsp(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                         Qt::WindowCloseButtonHint),
      Edit1(new QLineEdit(this)), Edit2(new QLineEdit(this)), Edit3(new QLineEdit(this)),
      Edit4(new QLineEdit(this)), ComboBox1(formparts::choiceBox("ComboBox1", this)),
      BitBtn1(namedButton(this, "BitBtn1", "保存")), BitBtn2(namedButton(this, "BitBtn2", "取消")) {
    setObjectName(QStringLiteral("TFormxzsp"));
    setWindowTitle(QStringLiteral("编辑商品"));
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit2->setObjectName(QStringLiteral("Edit2"));
    Edit3->setObjectName(QStringLiteral("Edit3"));
    Edit4->setObjectName(QStringLiteral("Edit4"));
    // The order matters: a save puts the box back to index 0, which has to be "是".
    ComboBox1->addItems({QStringLiteral("是"), QStringLiteral("否")});
    for (auto [box, column] : {std::pair{Edit1, "spbh"}, {Edit2, "spmc"}, {Edit3, "dw"}})
        formparts::holdToColumn(box, "js_spmcb", column);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("商品编号"), Edit1);
    form->addRow(QStringLiteral("商品名称"), Edit2);
    form->addRow(QStringLiteral("商品单位"), Edit3);
    form->addRow(QStringLiteral("商品单价"), Edit4);
    form->addRow(QStringLiteral("是否允许打折"), ComboBox1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addSpacing(8);
    layout->addLayout(centredButtons({BitBtn1, BitBtn2}));
    setFixedSize(340, 230);

    connect(BitBtn1, &QPushButton::clicked, this, &TFormxzsp::saveGoodsItem);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}

void TFormxzsp::showItem(const GoodsItem& item) {
    Edit1->setText(item.spbh);
    Edit2->setText(item.spmc);
    Edit3->setText(item.dw);
    Edit4->setText(numberText(item.dj));
    // findText gives -1 for a flag that is not in the list; the box then has no current text, and
    // saveGoodsItem refuses to save until one is chosen.
    ComboBox1->setCurrentIndex(ComboBox1->findText(item.sfdz));
    setBoxReadOnly(Edit1);
    setBoxReadOnly(Edit2);
}

void TFormxzsp::saveGoodsItem() {
    if (Edit2->text().trimmed().isEmpty()) {
        showMessage(QStringLiteral("商品名称不能为空！"));
        return;
    }
    if (ComboBox1->currentText().isEmpty()) {
        showMessage(QStringLiteral("是否允许打折，不能为空！"));
        return;
    }
    // A blank price counts as 0; writing it into the box lets the operator see what is saved.
    if (Edit4->text().trimmed().isEmpty())
        Edit4->setText(QStringLiteral("0"));

    const bool written = guarded([this] {
        GoodsItem item;
        item.spbh = Edit1->text();
        item.spmc = Edit2->text();
        item.dw = Edit3->text();
        item.dj = numberFromText(Edit4->text()); // checked before anything is written
        item.sfdz = ComboBox1->currentText();
        goodscatalogue::saveItem(dbhouse->adoacccon, item);
    });
    // After a failed write the entries stay as they are, so the operator can correct them and save
    // again.
    if (!written) {
        Edit4->setFocus();
        return;
    }
    // Sent before the message, so directly connected slots have run by the time it appears.
    emit saved();
    showMessage(QStringLiteral("保存成功！"));
    // Ready for the next item, which starts discountable as a new one does; the unit usually
    // repeats.
    Edit1->clear();
    Edit2->clear();
    Edit4->clear();
    ComboBox1->setCurrentIndex(0);
}
