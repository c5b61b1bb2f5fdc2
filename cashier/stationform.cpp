/*
 * Fills lists and lays out rows for windows that create and own their input boxes. The functions
 * keep no state: the caller hands in the widgets and places the returned row in its own layout.
 */
#include "cashier/stationform.h"

#include "platform/clock.h"
#include "platform/grid/picklist.h"
#include "platform/grid/tablegrid.h"
#include "shell/datebox.h"
#include "shell/formparts.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

namespace stationform {

// A drop-down list ends with nothing picked when the text is not among the values, since findText
// gives -1. Without that step the first item added would stand as the pick.
void fill(QComboBox* list, const QStringList& values, const QString& text) {
    list->clear();
    list->addItems(values);
    if (list->isEditable())
        list->setEditText(text);
    else
        list->setCurrentIndex(list->findText(text));
}

// The field is turned into a column number at the call, so the grid needs its columns first. Qt's
// views do not take ownership of a column delegate.
PickListDelegate* pickList(TableGrid* grid, const char* field, const QStringList& values) {
    auto* delegate = new PickListDelegate(grid);
    delegate->setValues(values);
    grid->setItemDelegateForColumn(grid->columnOf(QString::fromLatin1(field)), delegate);
    return delegate;
}

QHBoxLayout* buttonRow(QWidget* window, const QList<QPushButton*>& buttons) {
    return formparts::buttonRow(QList<QPushButton*>(buttons) << formparts::helpButton("BitBtn9", window));
}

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
        // Both days start as today, so an untouched search covers a single day.
        date->setDate(appclock::today());
        row->addWidget(new QLabel(QString::fromUtf8(caption), window));
        row->addWidget(date);
    }
    formparts::addButtons(row, buttons);
    return row;
}

} // namespace stationform
