/*
 * Builds the widgets and layout of a dialog with a name box and a deposit box, and hands back
 * pointers to the parts its caller works with. It wires up cancelling only; what the save button
 * does is left to the caller.
 */
#include "rental/depositform.h"

#include "shell/formparts.h"
#include "shell/keyfilter.h"

#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

DepositForm buildDepositForm(QDialog& dialog, const QString& caption) {
    dialog.setWindowTitle(caption);
    dialog.setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint);

    // Each widget is a child of the dialog, which deletes it. The returned struct owns nothing, so
    // its pointers hold only while the dialog lives.
    DepositForm f{new QLineEdit(&dialog), new QLineEdit(&dialog),
                  new QPushButton(QStringLiteral("保存"), &dialog),
                  new QPushButton(QStringLiteral("取消"), &dialog)};
    f.Edit1->setObjectName(QStringLiteral("Edit1"));
    f.Edit2->setObjectName(QStringLiteral("Edit2"));
    formparts::holdToColumn(f.Edit1, "js_xmb", "sflb");
    installNumericKeyFilter(f.Edit2, NumericKeys::WithoutMinus);
    f.BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    f.BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    // Enter in a box saves nothing: the operator clicks.
    for (QPushButton* b : {f.BitBtn1, f.BitBtn2})
        b->setAutoDefault(false);

    // The grid and the button row start without a parent; addLayout below hands them to the
    // dialog's main layout.
    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("项目名称"), &dialog), 0, 0);
    grid->addWidget(f.Edit1, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("押金"), &dialog), 1, 0);
    grid->addWidget(f.Edit2, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("(没有押金可不填)"), &dialog), 2, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(f.BitBtn1);
    buttons->addWidget(f.BitBtn2);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addLayout(grid);
    layout->addSpacing(8);
    layout->addLayout(buttons);
    dialog.setFixedSize(320, 150);

    // BitBtn1 gets no connection here, so the caller must connect it.
    QObject::connect(f.BitBtn2, &QPushButton::clicked, &dialog, &QDialog::reject);
    return f;
}
