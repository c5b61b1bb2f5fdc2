#include "cashier/stationform.h"

#include "platform/dialogs/dialogs.h"
#include "platform/grid/picklist.h"
#include "platform/grid/tablegrid.h"
#include "platform/clock.h"
#include "platform/paths.h"
#include "shell/datebox.h"
#include "shell/namedbutton.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace stationform {

QComboBox* list(const char* name, QWidget* parent, bool editable) {
    auto* l = new QComboBox(parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setEditable(editable);
    if (editable)
        l->setInsertPolicy(QComboBox::NoInsert);
    l->setMinimumWidth(120);
    return l;
}

void fill(QComboBox* list, const QStringList& values, const QString& text) {
    list->clear();
    list->addItems(values);
    if (list->isEditable())
        list->setEditText(text);
    else
        list->setCurrentIndex(list->findText(text));
}

QPushButton* helpButton(QWidget* parent) {
    QPushButton* help = namedButton(parent, "BitBtn9", "帮助&H");
    QObject::connect(help, &QPushButton::clicked,
                     [] { dialogs().openExternally(paths::inProgramFolder(QStringLiteral("操作说明"))); });
    return help;
}

PickListDelegate* pickList(TableGrid* grid, const char* field, const QStringList& values) {
    auto* delegate = new PickListDelegate(grid);
    delegate->setValues(values);
    grid->setItemDelegateForColumn(grid->columnOf(QString::fromLatin1(field)), delegate);
    return delegate;
}

QHBoxLayout* buttonRow(QWidget* window, const QList<QPushButton*>& buttons) {
    auto* row = new QHBoxLayout;
    for (QPushButton* b : buttons)
        row->addWidget(b);
    row->addWidget(helpButton(window));
    row->addStretch();
    return row;
}

QWidget* note(const char* text, QWidget* parent) {
    auto* label = new QLabel(QString::fromUtf8(text), parent);
    label->setStyleSheet(QStringLiteral("color: blue"));
    return label;
}

} // namespace stationform

namespace stationform {

QHBoxLayout* billSearchRow(QWidget* window, QLineEdit* number, DateBox* from, DateBox* to,
                           const QList<QPushButton*>& buttons) {
    number->setFixedWidth(160);
    from->setNextBox(to->box());
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("结帐单号"), window));
    row->addWidget(number);
    for (auto [caption, date] : {std::pair{"消费日期从", from}, {"到", to}}) {
        date->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        date->box()->setFixedWidth(100);
        date->setDate(appclock::today());
        row->addWidget(new QLabel(QString::fromUtf8(caption), window));
        row->addWidget(date);
    }
    for (QPushButton* b : buttons)
        row->addWidget(b);
    row->addStretch();
    return row;
}

} // namespace stationform
