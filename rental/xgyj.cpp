#include "rental/xgyj.h"

#include "platform/dialogs/dialogs.h"
#include "shell/dbware.h"
#include "shell/keyfilter.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TFormxgyj::TFormxgyj(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Formxgyj"));
    setWindowTitle(QStringLiteral("修改押金"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);

    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setReadOnly(true);
    Edit2 = new QLineEdit(this);
    Edit2->setObjectName(QStringLiteral("Edit2"));
    installNumericKeyFilter(Edit2, NumericKeys::WithoutMinus);
    BitBtn1 = new QPushButton(QStringLiteral("保存"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn2 = new QPushButton(QStringLiteral("取消"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    // Enter in a box saves nothing: the operator clicks.
    for (QPushButton* b : {BitBtn1, BitBtn2})
        b->setAutoDefault(false);

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("项目名称"), this), 0, 0);
    grid->addWidget(Edit1, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("押金"), this), 1, 0);
    grid->addWidget(Edit2, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("(没有押金可不填)"), this), 2, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addSpacing(8);
    layout->addLayout(buttons);
    setFixedSize(320, 150);

    connect(BitBtn1, &QPushButton::clicked, this, &TFormxgyj::save);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}

void TFormxgyj::setItem(const ChargingItem& item) {
    iid_ = item.iid;
    Edit1->setText(item.sflb);
    Edit2->setText(QString::number(item.je, 'g', 15));
}

void TFormxgyj::save() {
    try {
        const QString refused = changeChargingItemDeposit(dbhouse->adoacccon, iid_, Edit2->text());
        if (!refused.isEmpty()) {
            showMessage(refused);
            return;
        }
    } catch (const DbError& e) {
        showMessage(e.driverText(), applicationTitle(), MessageIcon::Error);
        return;
    }
    showMessage(QStringLiteral("修改成功！"));
    accept();
}

bool runChangeDepositDialog(QWidget* owner, const ChargingItem& item) {
    TFormxgyj dialog(owner);
    dialog.setItem(item);
    return dialogs().runModal(dialog) == QDialog::Accepted;
}
