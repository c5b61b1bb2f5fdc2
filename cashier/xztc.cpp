/*
 * Builds a package by taking items from the list on the left into the package's lines on the
 * right. The name in Edit1 decides which package is listed and added to; the search text and the
 * category decide which items are offered. An added line combines the item's current record with
 * the price and quantity typed above, is stored at once, and is then read back from the database.
 * The arrow keys move through the items from the input boxes too, so a package can be entered
 * without the mouse.
 */
#include "cashier/xztc.h"

#include "cashier/packages.h"
#include "cashier/stationform.h"
#include "platform/clock.h"
#include "platform/dialogs/dialogs.h"
#include "platform/grid/querygrid.h"
#include "platform/text/displaytext.h"
#include "shell/dbware.h"
#include "shell/formparts.h"
#include "shell/guarded.h"
#include "shell/keyfilter.h"
#include "shell/namedbutton.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TFormxztc::TFormxztc(QWidget* parent)
    : QDialog(parent), Edit1(formparts::box("Edit1", this)), Edit3(formparts::box("Edit3", this)),
      Edit4(formparts::box("Edit4", this)), Edit2(formparts::box("Edit2", this)),
      ComboBox1(formparts::choiceBox("ComboBox1", this)), DBGrid2(new QueryGrid(this)),
      DBGrid1(new QueryGrid(this)) {
    setObjectName(QStringLiteral("TFormxztc"));
    setWindowTitle(QStringLiteral("新增套餐"));
    for (QLineEdit* number : {Edit3, Edit4}) {
        installNumericKeyFilter(number);
        number->setFixedWidth(90);
    }
    Edit4->setText(QStringLiteral("1"));
    formparts::holdToColumn(Edit1, "tcmlb", "tcmc");
    DBGrid2->setObjectName(QStringLiteral("DBGrid2"));
    DBGrid2->setColumns({{"pyjsm", "检索码", 70, false, ColumnKind::Text},
                         {"xmmc", "项目名称", 150, false, ColumnKind::Text},
                         {"yhhdj", "销售单价", 70, false, ColumnKind::Money},
                         {"dw", "单位", 50, false, ColumnKind::Text}});
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    // The iid column has no heading; removeLine needs its value to know which line to delete.
    DBGrid1->setColumns({{"xmmc", "项目名称", 150, false, ColumnKind::Text},
                         {"dw", "单位", 50, false, ColumnKind::Text},
                         {"yfhdj", "优惠单价", 70, false, ColumnKind::Money},
                         {"sl", "数量", 50, false, ColumnKind::Number},
                         {"tcmc", "套餐名称", 120, false, ColumnKind::Text},
                         {"iid", "", 40, true}});

    auto* boxes = new QGridLayout;
    boxes->addWidget(new QLabel(QStringLiteral("套餐名称"), this), 0, 0);
    boxes->addWidget(Edit1, 0, 1);
    boxes->addWidget(new QLabel(QStringLiteral("套餐单价："), this), 0, 2);
    boxes->addWidget(Edit3, 0, 3);
    boxes->addWidget(new QLabel(QStringLiteral("数量"), this), 0, 4);
    boxes->addWidget(Edit4, 0, 5);
    boxes->setColumnStretch(6, 1);

    auto* items = new QGroupBox(QStringLiteral("消费项目清单"), this);
    auto* search = new QHBoxLayout;
    search->addWidget(new QLabel(QStringLiteral("拼音检索码/名称"), items));
    Edit2->setParent(items);
    search->addWidget(Edit2);
    search->addWidget(new QLabel(QStringLiteral("查看类别"), items));
    ComboBox1->setParent(items);
    search->addWidget(ComboBox1);
    auto* itemLayout = new QVBoxLayout(items);
    itemLayout->addLayout(search);
    DBGrid2->setParent(items);
    itemLayout->addWidget(DBGrid2, 1);

    QPushButton* add = namedButton(this, "spSkinButton2", "设置>>>");
    QPushButton* remove = namedButton(this, "spSkinButton3", "<<<取消");
    QPushButton* back = namedButton(this, "spSkinButton1", "返回");
    auto* middle = new QVBoxLayout;
    middle->addStretch();
    middle->addWidget(add);
    middle->addWidget(remove);
    middle->addStretch();
    middle->addWidget(back);
    auto* lists = new QHBoxLayout;
    lists->addWidget(items, 1);
    lists->addLayout(middle);
    lists->addWidget(DBGrid1, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(boxes);
    layout->addLayout(lists, 1);
    resize(980, 520);

    // The filter covers the input boxes and the item list. DBGrid1 is left out, so the arrow keys
    // keep their usual effect among the package's lines.
    for (QWidget* w : QList<QWidget*>{Edit1, Edit2, Edit3, Edit4, DBGrid2})
        w->installEventFilter(this);
    connect(Edit1, &QLineEdit::returnPressed, this, &TFormxztc::nameEntered);
    // Each change of the name looks for a package of exactly that name, so the lines of an
    // existing one appear as soon as it is typed in full. An emptied box starts no query.
    connect(Edit1, &QLineEdit::textChanged, this, [this](const QString& name) {
        if (!name.isEmpty())
            listLines();
    });
    connect(Edit2, &QLineEdit::returnPressed, add, qOverload<>(&QWidget::setFocus));
    connect(Edit2, &QLineEdit::textChanged, this, &TFormxztc::listItems);
    // A change of category lists by category alone.
    connect(ComboBox1, &QComboBox::activated, this, [this] { listItems(QString()); });
    connect(DBGrid2, &QueryGrid::recordDoubleClicked, this, &TFormxztc::takeItemPrice);
    connect(add, &QPushButton::clicked, this, &TFormxztc::addPackageItem);
    connect(remove, &QPushButton::clicked, this, &TFormxztc::removeLine);
    connect(back, &QPushButton::clicked, this, &QDialog::reject);
}

void TFormxztc::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    guarded([this] {
        // The categories are read again on showing. They must be in place before listItems, which
        // takes its category from the list's current text.
        stationform::fill(ComboBox1,
                          QStringList{packages::allCategories} + packages::itemCategories(dbhouse->adoacccon),
                          packages::allCategories);
    });
    Edit1->clear();
    Edit3->clear();
    Edit2->clear();
    // Clearing Edit2 emits textChanged only if it held text, so the full list is asked for
    // explicitly.
    listItems(QString());
    Edit1->setFocus();
}

void TFormxztc::listItems(const QString& code) {
    const QString category = ComboBox1->currentText();
    guarded([&] {
        // The statement and the binding function get the same code and category, so the
        // placeholders and the bound values agree. The lambda holds copies because the arguments
        // are gone once this method returns.
        DBGrid2->open(dbhouse->adoacccon, packages::itemListStatement(code, category),
                      [code, category](Query& q) { packages::bindItemList(q, code, category); });
    });
}

void TFormxztc::listLines() {
    const QString name = Edit1->text();
    guarded([&] {
        // The name is bound as a parameter, so a quotation mark in it cannot break the statement.
        // Sorting by iid keeps the lines in a fixed order from one listing to the next.
        DBGrid1->open(dbhouse->adoacccon,
                      QStringLiteral("select * from tcszb where tcmc= :tcmc order by iid"),
                      [name](Query& q) { q.bind(QStringLiteral("tcmc"), name); });
    });
}

void TFormxztc::nameEntered() {
    if (Edit1->text().isEmpty()) {
        showMessage(QStringLiteral("请输入套餐名称"));
        return;
    }
    Edit2->setFocus();
}

void TFormxztc::takeItemPrice() {
    // Only an empty price box is filled. A price already there stays, whether it was typed or
    // taken from an item before.
    if (DBGrid2->hasRecords() && Edit3->text().isEmpty())
        Edit3->setText(numberText(DBGrid2->number(QStringLiteral("yhhdj"))));
}

void TFormxztc::moveInItems(int step) {
    if (!DBGrid2->hasRecords())
        return;
    // The target is held within the list: with 5 records, a step down from index 4 gives 5 and is
    // cut back to 4, and a step up from 0 stays at 0.
    DBGrid2->setCurrentRecord(qBound(0, DBGrid2->currentRecord() + step, DBGrid2->recordCount() - 1));
    DBGrid2->setFocus();
    takeItemPrice();
}

bool TFormxztc::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            moveInItems(key == Qt::Key_Up ? -1 : 1);
            // Returning true uses the key up. Otherwise the grid would handle the same key again
            // and move a second time.
            return true;
        }
        // Enter in the item list takes the price and goes no further, so it does not reach the
        // dialog, where it could press a button.
        if (watched == DBGrid2 && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
            takeItemPrice();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TFormxztc::addPackageItem() {
    // An empty quantity counts as 1 and is put in the box before the other checks, so the operator
    // sees the value that will be stored.
    if (Edit4->text().isEmpty())
        Edit4->setText(QStringLiteral("1"));
    if (Edit1->text().isEmpty()) {
        showMessage(QStringLiteral("请输入套餐名称！"));
        Edit1->setFocus();
        return;
    }
    if (Edit3->text().isEmpty()) {
        showMessage(QStringLiteral("请输入套餐单价！"));
        Edit3->setFocus();
        return;
    }
    if (!DBGrid2->hasRecords()) {
        showMessage(QStringLiteral("没有项目要设置！"));
        return;
    }
    packages::Line line;
    line.package = Edit1->text();
    // The fields dl and xl are not among the columns of DBGrid2, so the item statement has to
    // return them for this to work.
    line.item = {DBGrid2->text(QStringLiteral("xmmc")), DBGrid2->text(QStringLiteral("dw")),
                 DBGrid2->text(QStringLiteral("pyjsm")), DBGrid2->text(QStringLiteral("dl")),
                 DBGrid2->text(QStringLiteral("xl"))};
    line.operatorName = shared.operatorName;
    line.date = appclock::today();
    // Both texts are converted under guarded, so a failed conversion ends the method before
    // anything is stored.
    if (!guarded([&] {
            line.price = numberFromText(Edit3->text());
            line.quantity = numberFromText(Edit4->text());
        }))
        return;
    // The question comes only when the prices are equal, for example 30 typed for an item sold at
    // 30. That is also the usual case when the price was filled in by takeItemPrice and left
    // unchanged.
    if (line.price == DBGrid2->number(QStringLiteral("yhhdj")) &&
        !askYesNo(QStringLiteral("套餐里的项目单价和原来的单价一样，您还要继续设置吗？"),
                  QStringLiteral("询问")))
        return;
    // If storing fails, the method ends with the boxes untouched, and the operator can try again
    // without typing anything anew.
    if (!guarded([&] { packages::addLine(dbhouse->adoacccon, line); }))
        return;
    // The package name stays for the next item, while price, quantity and search text start
    // afresh. Clearing a filled search box also lists the items again without a code.
    listLines();
    Edit4->setText(QStringLiteral("1"));
    Edit3->clear();
    Edit2->clear();
    Edit2->setFocus();
}

void TFormxztc::removeLine() {
    if (!DBGrid1->hasRecords())
        return;
    const qint64 iid = DBGrid1->integer(QStringLiteral("iid"));
    guarded([&] {
        // The grid is read again only if the deletion went through. It repeats its own last query,
        // so the result does not depend on what Edit1 holds by now.
        packages::deleteLine(dbhouse->adoacccon, iid);
        DBGrid1->reopen();
    });
}
