/*
 * Edits the price, quantity and discounted amount of one goods line and holds the confirmed values
 * for the caller. showLine must come first, since it fills the boxes and stores the line's
 * discount. Typing a price or quantity recomputes both amounts, after which the discounted one can
 * still be overtyped. confirm checks the result, and only then stores the three values and closes
 * the dialog.
 */
#include "goods/xgyh.h"

#include "platform/readonlybox.h"
#include "platform/text/displaytext.h"
#include "shell/formparts.h"
#include "shell/guarded.h"
#include "shell/namedbutton.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using formparts::numberOrZero;

TFormxgyh::TFormxgyh(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                         Qt::WindowCloseButtonHint),
      Edit1(new QLineEdit(this)), Edit2(new QLineEdit(this)), Edit3(new QLineEdit(this)),
      Edit7(new QLineEdit(this)), Edit4(new QLineEdit(this)), Edit5(new QLineEdit(this)),
      Edit8(new QLineEdit(this)), Edit6(new QLineEdit(this)), BitBtn1(namedButton(this, "BitBtn1", "确定")),
      BitBtn2(namedButton(this, "BitBtn2", "取消")) {
    setObjectName(QStringLiteral("TFormxgyh"));
    setWindowTitle(QStringLiteral("修改商品消费"));
    const struct {
        QLineEdit* box;
        const char* name;
        const char* caption;
        bool readOnly;
    } boxes[] = {{Edit1, "Edit1", "商品编号", true},  {Edit2, "Edit2", "商品名称", true},
                 {Edit3, "Edit3", "商品单位", true},  {Edit7, "Edit7", "折扣", true},
                 {Edit4, "Edit4", "商品单价", false}, {Edit5, "Edit5", "商品数量", false},
                 {Edit8, "Edit8", "消费金额", true},  {Edit6, "Edit6", "优惠后金额", false}};
    auto* grid = new QGridLayout;
    int row = 0;
    for (const auto& b : boxes) {
        b.box->setObjectName(QString::fromLatin1(b.name));
        setBoxReadOnly(b.box, b.readOnly);
        // Boxes fill the grid two to a row, each taking a label column and a box column. Edit5 has
        // index 5, so it lands in grid row 2 with its label in column 2 and its box in column 3.
        grid->addWidget(new QLabel(QString::fromUtf8(b.caption), this), row / 2, (row % 2) * 2,
                        Qt::AlignRight);
        grid->addWidget(b.box, row / 2, (row % 2) * 2 + 1);
        ++row;
    }
    auto* tip = new QLabel(QStringLiteral("提示：可修改单价数量和金额！"), this);
    tip->setStyleSheet(QStringLiteral("color: red"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(tip);
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addSpacing(8);
    layout->addLayout(buttons);
    setFixedSize(520, 200);

    // textEdited fires for typing but not for setText, so showLine can fill these boxes without
    // replacing the line's own discounted amount. Edit6 is not connected, so an amount typed there
    // stands until the price or quantity is edited again.
    connect(Edit4, &QLineEdit::textEdited, this, &TFormxgyh::computeEditedLineAmounts);
    connect(Edit5, &QLineEdit::textEdited, this, &TFormxgyh::computeEditedLineAmounts);
    connect(BitBtn1, &QPushButton::clicked, this, &TFormxgyh::confirm);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}

void TFormxgyh::showLine(const GoodsLine& line) {
    // The discount is kept as a number for later calculations and never read back from the text in
    // Edit7.
    zk_ = line.zk;
    Edit1->setText(line.spbh);
    Edit2->setText(line.spmc);
    Edit3->setText(line.dw);
    Edit7->setText(numberText(line.zk));
    Edit4->setText(numberText(line.dj));
    Edit5->setText(numberText(line.sl));
    // The amount is worked out from price and quantity, while the discounted amount below is the
    // line's own, which may have been typed by hand.
    Edit8->setText(numberText(goodsline::amount(line.dj, line.sl)));
    Edit6->setText(numberText(line.zkhje));
}

// A price or quantity being typed that is not a number yet leaves the amounts as they are.
void TFormxgyh::computeEditedLineAmounts() {
    try {
        // A price of 12.5 and a quantity of 4 give 50 in Edit8; Edit6 then gets that 50 after the
        // line's discount, replacing whatever was typed there.
        const double je = goodsline::amount(numberOrZero(Edit4), numberOrZero(Edit5));
        Edit8->setText(numberText(je));
        Edit6->setText(numberText(goodsline::discounted(je, zk_)));
    } catch (const std::exception&) {
    }
}

void TFormxgyh::confirm() {
    guarded([this] {
        GoodsLine changed;
        changed.dj = numberOrZero(Edit4);
        changed.sl = numberOrZero(Edit5);
        // Derived again from the two numbers instead of being read from Edit8, so the check sees
        // an amount that fits them. The discounted amount is taken as it stands in Edit6.
        changed.je = goodsline::amount(changed.dj, changed.sl);
        changed.zk = zk_;
        changed.zkhje = numberOrZero(Edit6);
        goodsline::check(changed); // the dialog stays open on a line that cannot be sold
        // Stored only after the check has passed, so a refused line does not alter what the
        // accessors return. accept comes last, when all three values are ready for the caller.
        price_ = changed.dj;
        quantity_ = changed.sl;
        discounted_ = changed.zkhje;
        accept();
    });
}
