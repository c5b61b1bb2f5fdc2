#include "platform/choicebox.h"

#include <QAbstractItemView>
#include <QLayout>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStyleOptionMenuItem>

ChoiceBox::ChoiceBox(QWidget* parent) : QComboBox(parent) {
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    setMinimumContentsLength(12);
}

// The widest entry as the open list draws it: the usual list draws its entries as a menu
// draws its items, an editable box's list as its delegate says.
int ChoiceBox::widestEntry() const {
    QAbstractItemView* list = view();
    int text = 0;
    for (int i = 0; i < count(); ++i)
        text = qMax(text, list->fontMetrics().horizontalAdvance(itemText(i)));
    QStyleOptionMenuItem item;
    item.initFrom(list);
    item.menuItemType = QStyleOptionMenuItem::Normal;
    item.maxIconWidth = iconSize().width() + 4;
    const QSize asMenu = style()->sizeFromContents(QStyle::CT_MenuItem, &item,
                                                   QSize(text, list->fontMetrics().height()), list);
    return qMax(asMenu.width(), list->sizeHintForColumn(modelColumn()));
}

void ChoiceBox::showPopup() {
    QAbstractItemView* list = view();
    int widest = widestEntry() + 2 * list->frameWidth();
    if (count() > maxVisibleItems())
        widest += list->verticalScrollBar()->sizeHint().width();
    // The frame around the list takes its share of the screen too.
    QMargins around;
    if (QWidget* popup = list->parentWidget()) {
        around = popup->contentsMargins();
        if (popup->layout())
            around += popup->layout()->contentsMargins();
    }
    const int screenWidth = screen()->availableGeometry().width() - around.left() - around.right();
    list->setMinimumWidth(qMin(widest, screenWidth));
    QComboBox::showPopup();
}

void ChoiceBox::initStyleOption(QStyleOptionComboBox* option) const {
    QComboBox::initStyleOption(option);
    if (option->editable)
        return; // the line edit scrolls its text
    int room =
        style()->subControlRect(QStyle::CC_ComboBox, option, QStyle::SC_ComboBoxEditField, this).width();
    if (!option->currentIcon.isNull())
        room -= option->iconSize.width() + 4;
    option->currentText = fontMetrics().elidedText(option->currentText, Qt::ElideRight, room - 2);
}
