#include "shell/main.h"

#include "platform/dialogs/dialogs.h"
#include "shell/entries.h"
#include "shell/entryopener.h"
#include "shell/formparts.h"
#include "shell/handlers.h"
#include "shell/installation.h"
#include "shell/mainentries.h"
#include "shell/readerkeys.h"
#include "shell/sharedstate.h"
#include "shell/typingfocus.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollArea>
#include <QStatusBar>
#include <QTimer>
#include <QToolBox>
#include <QVBoxLayout>

TFormmain* Formmain = nullptr;

using namespace mainentries;

namespace {

// A hidden item that the installation shows: the station cashier's, the backup's or item lending's.
bool shownByInstallation(const Entry& e) {
    return (e.has(Station) && installation().showsStationCashier()) ||
           (e.has(Backup) && installation().showsBackup()) ||
           (e.has(Lending) && installation().showsLending());
}

// A hidden separator belongs to the hidden items beside it: it shows with the one before or
// after it that the installation shows.
bool lineShown(const QList<Entry>& items, qsizetype at) {
    return items[at].has(LineAfter) || shownByInstallation(items[at]) ||
           (at + 1 < items.size() && shownByInstallation(items[at + 1]));
}

} // namespace

TFormmain::TFormmain(QWidget* parent)
    : QMainWindow(parent), mdi_(new QMdiArea), Timer1_(new QTimer(this)), tsk_(new QTimer(this)) {
    setObjectName(QStringLiteral("Formmain"));
    setWindowTitle(QStringLiteral("Veloquant"));

    auto* central = new QWidget;
    auto* layout = new QHBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(buildLeftPanel());
    layout->addWidget(mdi_, 1);
    setCentralWidget(central);
    buildMenu();
    buildStatusBar();
    buildHints();

    Timer1_->setObjectName(QStringLiteral("Timer1"));
    Timer1_->setInterval(1000);
    connect(Timer1_, &QTimer::timeout, this, &TFormmain::Timer1Timer);
    tsk_->setObjectName(QStringLiteral("tsk"));
    tsk_->setInterval(2000);
    connect(tsk_, &QTimer::timeout, this, &TFormmain::tskTimer);
    connect(eiid_, &QLineEdit::returnPressed, this, &TFormmain::eiidKeyPress);
    connect(read_, &QPushButton::clicked, this, &TFormmain::readClick);
    // A reader's burst typed elsewhere is swiped as if typed here; the keyboard stays where the
    // operator is, in the box that kept what was typed there.
    readerKeys_ = new CardReaderKeys(this, mdi_, [this](const QString& card) { swipe(card); });
}

void TFormmain::buildMenu() {
    // A shop that uses the station cashier sees its items (the rights still decide).
    const bool stations = installation().showsStationCashier();
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("MainMenu1"));
    for (const TopMenu& top : mainentries::topMenus()) {
        QMenu* menu = bar->addMenu(QString::fromUtf8(top.caption));
        menu->setObjectName(QString::fromLatin1(top.name));
        menu->menuAction()->setObjectName(menu->objectName());
        menu->menuAction()->setVisible(!top.hidden || (top.station && stations));
        QList<QAction*>& items = menuItems_[menu];
        for (qsizetype at = 0; at < top.items.size(); ++at) {
            const Entry& e = top.items[at];
            auto* item = new QAction(e.text(), menu);
            item->setObjectName(e.key());
            item->setEnabled(!e.has(Off));
            if (e.opens == Opens::HelpFolder)
                item->setShortcut(QKeySequence(Qt::Key_F1));
            connect(item, &QAction::triggered, this, [this, name = e.key()] { menuItemClicked(name); });
            items << item;
            if (!e.has(Hidden) || shownByInstallation(e))
                menu->addAction(item);
            if (e.has(LineAfter) || e.has(HiddenLineAfter)) {
                auto* line = new QAction(menu);
                line->setSeparator(true);
                items << line;
                if (lineShown(top.items, at))
                    menu->addAction(line);
            }
        }
    }
}

QWidget* TFormmain::buildLeftPanel() {
    auto* panel = new QFrame;
    panel->setObjectName(QStringLiteral("spSkinPanel1"));
    panel->setFrameShape(QFrame::StyledPanel);
    panel->setFixedWidth(150);
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(6, 10, 6, 10);
    // Lower buttons where the 前台收银 bar shares the panel, so that the bar below them shows
    // all its buttons on a screen 768 pixels high.
    const bool withBar = installation().showsStationCashier();
    layout->setSpacing(withBar ? 4 : 8);
    for (const Button& b : mainentries::panelButtons()) {
        QPushButton* button = guardedButton(b);
        button->setMinimumHeight(withBar ? 36 : 48);
        QFont font = button->font();
        font.setPointSize(font.pointSize() + 2);
        font.setBold(true);
        button->setFont(font);
        button->setVisible(!b.hidden ||
                           shownByInstallation(*mainentries::find(QString::fromLatin1(b.guard))));
        layout->addWidget(button);
    }
    auto* spare = new QPushButton; // never shown and without a handler
    spare->setObjectName(QStringLiteral("spSkinSpeedButton10"));
    spare->setVisible(false);
    layout->addWidget(spare);
    auto* autoSwipe = new QCheckBox(QStringLiteral("开启自动刷卡"));
    autoSwipe->setObjectName(QStringLiteral("cbb1"));
    autoSwipe->setVisible(false);
    layout->addWidget(autoSwipe);
    // The outlook bar takes the height the buttons leave; without it the buttons stay at the top.
    QToolBox* outlook = buildOutlookBar(panel);
    layout->addWidget(outlook, 1);
    if (outlook->isHidden())
        layout->addStretch(1);

    // The swipe edit holds the focus out of sight, above the panel's top edge.
    eiid_ = new QLineEdit(panel);
    eiid_->setObjectName(QStringLiteral("eiid"));
    eiid_->setGeometry(6, -500, 130, 24);
    markCardNumberBox(eiid_);
    read_ = new QPushButton(QStringLiteral("read"), panel);
    read_->setObjectName(QStringLiteral("read"));
    read_->setVisible(false);
    return panel;
}

QPushButton* TFormmain::guardedButton(const Button& b) {
    auto* button = new QPushButton(QString::fromUtf8(b.caption));
    button->setObjectName(QString::fromLatin1(b.name));
    connect(button, &QPushButton::clicked, this,
            [this, guard = QString::fromLatin1(b.guard), entry = QString::fromLatin1(b.entry)] {
                buttonClicked(guard, entry);
            });
    return button;
}

// The outlook bar is hidden as shipped; its buttons are the only entries of a few station
// windows, so it shows where the installation shows the station cashier.
QToolBox* TFormmain::buildOutlookBar(QWidget* panel) {
    auto* bar = new QToolBox(panel);
    bar->setObjectName(QStringLiteral("OutlookBar"));
    bar->setVisible(installation().showsStationCashier());
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    for (const Button& b : mainentries::outlookButtons()) {
        QPushButton* button = guardedButton(b);
        button->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed); // as wide as the panel
        layout->addWidget(button);
    }
    layout->addStretch(1);
    bar->addItem(page, QStringLiteral("前台收银"));
    // On a low screen the buttons scroll within the bar rather than push the window's foot
    // off the screen.
    for (QScrollArea* area : bar->findChildren<QScrollArea*>())
        area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    return bar;
}

void TFormmain::buildStatusBar() {
    QStatusBar* bar = statusBar();
    bar->setObjectName(QStringLiteral("sb1"));
    const struct {
        const char* text;
        int width;
        bool centred;
    } panels[] = {{"当前操作员：", 160, true},
                  {"", 160, false},
                  {"日期：", 160, true},
                  {"", 160, false},
                  {"", 190, false}};
    for (const auto& p : panels) {
        auto* label = new QLabel(QString::fromUtf8(p.text));
        label->setFixedWidth(p.width);
        label->setFrameShape(QFrame::Panel);
        label->setFrameShadow(QFrame::Sunken);
        if (p.centred)
            label->setAlignment(Qt::AlignCenter);
        bar->addWidget(label);
        statusPanels_ << label;
    }
}

void TFormmain::buildHints() {
    auto* hints = new QWidget(mdi_->viewport());
    hints->setObjectName(QStringLiteral("hints"));
    auto* layout = new QVBoxLayout(hints);
    const char* lines[] = {
        "提示：自动刷卡时其它窗体不要打开，只留主窗体,直接刷卡就可以了！",
        "电脑上连接的任何普通ID卡或磁卡读卡器都可以使用；",
        "没有读卡器时，在主窗体直接输入会员卡号或持卡人手机号，再按回车键即可。",
    };
    for (const char* line : lines) {
        auto* label = new QLabel(QString::fromUtf8(line));
        label->setStyleSheet(QStringLiteral("color: white; font-size: 16px;"));
        layout->addWidget(label);
    }
    hints->move(30, 30);
    hints->adjustSize();
}

QAction* TFormmain::menuItem(const QString& name) const {
    return menuBar()->findChild<QAction*>(name);
}

QList<QAction*> TFormmain::menuItems(const QMenu* top) const {
    return menuItems_.value(top);
}

QList<QMenu*> TFormmain::topMenus() const {
    QList<QMenu*> menus;
    for (QAction* a : menuBar()->actions())
        if (a->menu())
            menus << a->menu();
    return menus;
}

void TFormmain::setStatusText(int panel, const QString& text) {
    statusPanels_.at(panel)->setText(text);
}

QString TFormmain::statusText(int panel) const {
    return statusPanels_.at(panel)->text();
}

void TFormmain::menuItemClicked(const QString& name) {
    const Entry* entry = mainentries::find(name);
    if (!entry)
        return;
    if (entry->opens == Opens::HelpFolder)
        formparts::openHelp();
    else if (entry->opens == Opens::Exit)
        close();
    else
        openEntry(name);
}

void TFormmain::buttonClicked(const QString& guard, const QString& entry) {
    const QAction* item = menuItem(guard);
    if (!item || !item->isEnabled()) {
        showMessage(QStringLiteral("您没有此操作权限"));
        return;
    }
    openEntry(entry);
}

// Enter ends a swipe. The edit is emptied and focused afterwards whatever the dispatcher did.
void TFormmain::eiidKeyPress() {
    if (eiid_->text().isEmpty())
        return;
    swipe(eiid_->text());
    eiid_->setFocus();
}

// The swipe of the typed card number, dropped while swipes are blocked; the edit is emptied.
void TFormmain::swipe(const QString& typed) {
    eiid_->setText(typed);
    if (shared.swipeEnabled == 1)
        read_->click();
    eiid_->clear();
}

void TFormmain::focusSwipeEdit() {
    if (shared.swipeEnabled == 1 && !eiid_->hasFocus() && !QApplication::activeModalWidget() &&
        !takesTyping(QApplication::focusWidget()) && !readerKeys_->holding())
        eiid_->setFocus();
}

void TFormmain::tskTimer() {
    tsk_->stop();
    focusSwipeEdit();
    if (!terminating_)
        tsk_->start();
}

void TFormmain::childClosed() {
    focusSwipeEdit();
}

void TFormmain::readClick() {
    handleSwipe(this, eiid_->text());
}
