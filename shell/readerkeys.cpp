#include "shell/readerkeys.h"

#include "shell/sharedstate.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTimer>
#include <QWidget>

namespace {

const char* const kCardNumberBox = "cardNumberBox";

bool isEnter(const QKeyEvent& key) {
    return key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter;
}

// Shift and its like type nothing by themselves: they neither join nor end a burst.
bool isModifier(const QKeyEvent& key) {
    switch (key.key()) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
        return true;
    default:
        return false;
    }
}

// A key that types one visible character, as each of a reader's keys does. A key held down and
// repeating is a person's.
bool typesACharacter(const QKeyEvent& key) {
    if (key.isAutoRepeat() || (key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
        return false;
    const QString text = key.text();
    return text.size() == 1 && text[0].isPrint();
}

// Input that is not a typed key: it comes after the keys typed before it.
bool isOtherInput(QEvent::Type type) {
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::NonClientAreaMouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::InputMethod:
    case QEvent::Shortcut:
    case QEvent::TouchBegin:
    case QEvent::TabletPress:
        return true;
    default:
        return false;
    }
}

} // namespace

void markCardNumberBox(QWidget* box) {
    box->setProperty(kCardNumberBox, true);
}

CardReaderKeys::CardReaderKeys(QWidget* frame, QWidget* area, Swipe swipe)
    : QObject(frame), frame_(frame), area_(area), swipe_(std::move(swipe)), gap_(new QTimer(this)) {
    gap_->setObjectName(QStringLiteral("readerGap"));
    gap_->setSingleShot(true);
    gap_->setTimerType(Qt::PreciseTimer);
    gap_->setInterval(kGapMs);
    connect(gap_, &QTimer::timeout, this, &CardReaderKeys::gapPassed);
    qApp->installEventFilter(this);
}

CardReaderKeys::~CardReaderKeys() {
    qApp->removeEventFilter(this);
}

void CardReaderKeys::gapPassed() {
    letGo();
    passing_ = false;
}

bool CardReaderKeys::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease) {
        if (holding() && isOtherInput(type))
            letGo();
        return false;
    }
    // Only keys as the keyboard delivers them to the widget that has it. A key passed on within
    // the program (one let go from here among them) or going on to a parent is not typed again.
    QWidget* focus = QApplication::focusWidget();
    if (!event->spontaneous() || watched != focus)
        return false;
    const auto& key = *static_cast<QKeyEvent*>(event);
    if (type == QEvent::KeyPress)
        return keyPress(focus, key);
    // A release keeps its place after its press.
    if (!holding())
        return false;
    hold(focus, key);
    return true;
}

bool CardReaderKeys::keyPress(QWidget* focus, const QKeyEvent& key) {
    const bool joins = (holding() || passing_) && key.timestamp() >= lastPressed_ &&
                       key.timestamp() - lastPressed_ <= quint64(kGapMs);
    if (!joins) {
        letGo();
        passing_ = false;
    }
    if (isModifier(key))
        return false;
    if (!watching(focus)) {
        letGo();
        passing_ = false;
        return false;
    }
    if (isEnter(key) && !passing_ && heldCharacters_ >= kShortestCard) {
        takeSwipe();
        return true;
    }
    if (!typesACharacter(key)) {
        letGo();
        passing_ = false;
        return false;
    }
    lastPressed_ = key.timestamp();
    if (passing_)
        return false;
    hold(focus, key);
    gap_->start();
    if (heldCharacters_ > kLongestBurst) {
        letGo();
        passing_ = true;
    }
    return true;
}

bool CardReaderKeys::watching(const QWidget* focus) const {
    if (shared.swipeEnabled != 1 || focus->property(kCardNumberBox).toBool() ||
        QApplication::activePopupWidget())
        return false;
    if (focus->window() == frame_)
        return true;
    // A dialog opened from one of the windows: its owner is in the area.
    for (const QWidget* w = focus; w; w = w->parentWidget())
        if (w == area_)
            return true;
    return false;
}

void CardReaderKeys::hold(QWidget* focus, const QKeyEvent& key) {
    held_.push_back({focus, std::unique_ptr<QKeyEvent>(key.clone())});
    if (key.type() == QEvent::KeyPress)
        ++heldCharacters_;
}

void CardReaderKeys::takeSwipe() {
    QString card;
    for (const Held& h : held_)
        if (h.key->type() == QEvent::KeyPress)
            card += h.key->text();
    held_.clear();
    heldCharacters_ = 0;
    gap_->stop();
    swipe_(card);
}

void CardReaderKeys::letGo() {
    gap_->stop();
    std::vector<Held> keys;
    keys.swap(held_);
    heldCharacters_ = 0;
    for (const Held& h : keys)
        if (h.receiver)
            QCoreApplication::sendEvent(h.receiver, h.key.get());
}
