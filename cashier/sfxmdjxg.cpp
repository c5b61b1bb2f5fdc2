/*
 * Changes the sale or cost price of many fee items at once by a percentage. The filter box lists
 * items in DBGrid1, the group below it sets price, direction, percentage and rounding, and
 * adjustFeeItemPrices() hands the listed items to priceadjust. What is changed is thus what the
 * grid holds at that moment, so a search has to come first. After a successful run the list is
 * read again to show the new prices.
 */
#include "cashier/sfxmdjxg.h"

#include "cashier/feeitemlist.h"
#include "cashier/priceadjust.h"
#include "platform/dialogs/dialogs.h"
#include "platform/grid/querygrid.h"
#include "platform/usererror.h"
#include "shell/dbware.h"
#include "shell/formparts.h"
#include "shell/guarded.h"
#include "shell/keyfilter.h"
#include "shell/namedbutton.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TFormsfxmdjxg::TFormsfxmdjxg(QWidget* parent)
    : QWidget(parent), filters_(new FeeItemFilterBox(this)),
      ComboBox3(formparts::choiceBox("ComboBox3", this)), rb1(new QRadioButton(QStringLiteral("上调"), this)),
      rb2(new QRadioButton(QStringLiteral("下调"), this)),
      upCaption_(new QLabel(QStringLiteral("查询出来数据上调"), this)),
      downCaption_(new QLabel(QStringLiteral("查询出来数据下调"), this)),
      Edit3(formparts::box("Edit3", this)), Edit4(formparts::box("Edit4", this)),
      cb1(new QCheckBox(QStringLiteral("取整数值"), this)), DBGrid1(new QueryGrid(this)) {
    setWindowTitle(QStringLiteral("收费项目价格批量调整"));
    setWindowState(Qt::WindowMaximized);
    rb1->setObjectName(QStringLiteral("rb1"));
    rb2->setObjectName(QStringLiteral("rb2"));
    cb1->setObjectName(QStringLiteral("cb1"));
    // The order matters: adjustFeeItemPrices() takes index 0 as the sale price and the other entry
    // as the cost price.
    ComboBox3->addItems({QStringLiteral("销售价"), QStringLiteral("成本价")});
    installNumericKeyFilter(Edit3);
    installNumericKeyFilter(Edit4);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setColumns(feeItemColumns(false));

    auto* adjust = new QGroupBox(QStringLiteral("调整方式"), this);
    auto* grid = new QGridLayout(adjust);
    grid->addWidget(new QLabel(QStringLiteral("调整类型"), adjust), 0, 0);
    grid->addWidget(ComboBox3, 0, 1);
    grid->addWidget(cb1, 0, 2);
    grid->addWidget(rb1, 1, 0);
    grid->addWidget(upCaption_, 1, 1);
    grid->addWidget(Edit3, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("%"), adjust), 1, 3);
    grid->addWidget(rb2, 2, 0);
    grid->addWidget(downCaption_, 2, 1);
    grid->addWidget(Edit4, 2, 2);
    grid->addWidget(new QLabel(QStringLiteral("%"), adjust), 2, 3);
    // These widgets were created as children of the window and belong to the group box from here
    // on. The two radio buttons exclude each other only while they share a parent, so they have to
    // move together.
    for (QWidget* w : QList<QWidget*>{ComboBox3, cb1, rb1, rb2, upCaption_, downCaption_, Edit3, Edit4})
        w->setParent(adjust);
    QPushButton* start = namedButton(adjust, "spSkinButton3", "开始调整");
    QPushButton* back = namedButton(adjust, "spSkinButton4", "返回");
    grid->addWidget(start, 3, 1);
    grid->addWidget(back, 3, 2);
    grid->addWidget(formparts::helpButton("BitBtn9", adjust), 3, 3);
    grid->setColumnStretch(4, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(filters_);
    layout->addWidget(adjust);
    layout->addWidget(DBGrid1, 1);

    connect(filters_->searchButton(), &QPushButton::clicked, this,
            [this] { filters_->list(*DBGrid1, true); });
    // clicked comes only from the user, not from setChecked(), which is why FormShow() calls
    // chooseDirection() itself. Clicking the direction already chosen also empties the percentage.
    connect(rb1, &QRadioButton::clicked, this, [this] { chooseDirection(true); });
    connect(rb2, &QRadioButton::clicked, this, [this] { chooseDirection(false); });
    connect(start, &QPushButton::clicked, this, &TFormsfxmdjxg::adjustFeeItemPrices);
    connect(back, &QPushButton::clicked, this, &QWidget::close);
    FormShow();
}

// Starts with the sale price, upwards and with whole numbers; the last call brings the percentage
// fields in line with the checked button.
void TFormsfxmdjxg::FormShow() {
    ComboBox3->setCurrentIndex(0);
    rb1->setChecked(true);
    cb1->setChecked(true);
    chooseDirection(true);
}

// Both fields are emptied, so a percentage typed for one direction cannot linger when the other is
// chosen, and only the field that adjustFeeItemPrices() will read can be typed into.
void TFormsfxmdjxg::chooseDirection(bool up) {
    Edit3->clear();
    Edit4->clear();
    Edit3->setEnabled(up);
    upCaption_->setEnabled(up);
    Edit4->setEnabled(!up);
    downCaption_->setEnabled(!up);
}

void TFormsfxmdjxg::adjustFeeItemPrices() {
    // With nothing listed there is nothing to adjust, and the percentage is not even looked at.
    if (!DBGrid1->hasRecords())
        return;
    const bool up = rb1->isChecked();
    if (!guarded([&] {
            // Direction and percentage become one factor before anything is collected or written;
            // the steps after it no longer distinguish up from down.
            const double factor = priceadjust::factorFromText(up, up ? Edit3->text() : Edit4->text());
            // An empty choice has index -1. Without this test it would pass for the cost price
            // below, where everything but 0 does.
            if (ComboBox3->currentIndex() < 0)
                throw UserError(QStringLiteral("请选择调整类型！"));
            // Only the keys are taken from the grid, not the prices shown there. With three rows
            // listed, three iids are passed on, whatever row is current.
            QList<qint64> items;
            for (int row = 0; row < DBGrid1->recordCount(); ++row)
                items << DBGrid1->valueAt(row, QStringLiteral("iid")).toLongLong();
            const auto price =
                ComboBox3->currentIndex() == 0 ? priceadjust::Price::Sale : priceadjust::Price::Cost;
            // All items go over in a single call with the same factor; the tick in cb1 asks for
            // whole-number prices.
            priceadjust::adjustFeeItemPrices(dbhouse->adoacccon, items, price, factor, cb1->isChecked());
        }))
        return;
    // Reached only when the adjustment went through; after a failure the list stays as it was, so
    // the user can correct the input and start again.
    filters_->list(*DBGrid1, false);
}
