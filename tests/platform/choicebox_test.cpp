#include "platform/choicebox.h"
#include "tests/support/snapshot.h"
#include "tests/support/typing.h"

#include <QAbstractItemView>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QScreen>
#include <QStyleOptionComboBox>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The text the closed box draws.
struct ClosedBox : ChoiceBox {
    using ChoiceBox::ChoiceBox;
    QString drawnText() const {
        QStyleOptionComboBox option;
        initStyleOption(&option);
        return option.currentText;
    }
};

} // namespace

// A window with a drop-down holding 单车 and a name of 2, 80 or 200 wide characters (the
// longest names a list shows, and more than the 1366-wide screen holds): the window asks
// for the same width whatever the entry; the closed box elides a long entry; the open list,
// opened with Alt+Down, shows an entry whole when the screen can hold it and is as wide as the
// screen when it cannot.
TEST(ChoiceBox, KeepsItsWindowAndShowsEntriesWholeWithinTheScreen) {
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    int shortWindow = 0;
    for (const int length : {2, 80, 200}) {
        SCOPED_TRACE(length);
        const QString entry = QString(length - 1, u'长') + u'尾';
        QWidget window;
        auto* box = new ClosedBox(&window);
        auto* row = new QHBoxLayout(&window);
        row->addWidget(new QLabel(QStringLiteral("收费项目名称"), &window));
        row->addWidget(box);
        box->addItems({QStringLiteral("单车"), entry});
        box->setCurrentIndex(1);
        window.show();
        QCoreApplication::processEvents();
        if (length == 2)
            shortWindow = window.sizeHint().width();
        EXPECT_EQ(window.sizeHint().width(), shortWindow);
        const int needed = box->fontMetrics().horizontalAdvance(entry);
        const QString drawn = box->drawnText();
        if (needed > box->width()) {
            EXPECT_TRUE(drawn.endsWith(u'…')) << drawn.toStdString();
            EXPECT_LT(box->fontMetrics().horizontalAdvance(drawn), box->width());
        } else {
            EXPECT_EQ(drawn, entry);
        }

        pressKey(box, Qt::Key_Down, Qt::AltModifier);
        QAbstractItemView* list = box->view();
        ASSERT_TRUE(list->isVisible());
        snapshot(list->window(), QStringLiteral("list-%1").arg(length));
        const QRect popup = list->window()->frameGeometry();
        if (needed + 60 < screen.width()) {
            EXPECT_TRUE(screen.contains(popup)) << popup.x() << " " << popup.width();
            EXPECT_GE(list->viewport()->width(), needed + 40); // the entry and its item's margins
        } else {
            // As wide as the screen. (The test platform puts every popup 2 pixels right of and
            // below where it is asked to, a menu at 0,0 too.)
            EXPECT_EQ(popup.width(), screen.width());
        }
        box->hidePopup();
    }
}
