#include "shell/readerkeys.h"

#include "shell/sharedstate.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTimer>
#include <QWidget>
#include <utility>

namespace {

const char* const kCardNumberBox = "cardNumberBox";

// Enter, or a reader's line feed after it (Ctrl+J or a key of its own).
bool isLineEnd(const QKeyEvent& key) {
    return key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter || key.text() == u'\n';
}

// Pressed within the gap after the key pressed at `before`, by the times the keys carry.
bool withinGap(const QKeyEvent& key, quint64 before) {
    return key.timestamp() >= before && key.timestamp() - before <= quint64(CardReaderKeys::kGapMs);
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

// A key that types one visible character, as each of a reader's keys does. A key the window
// system marks as a repeat is judged by its time like any other: Qt marks a reader's doubled
// digit (the 00 of 00123) so when it reads the first one's release and the second's press
// together. A key held down is a person's: its first repeat comes only after the keyboard's repeat
// delay, and its repeats, judged so too, reach the box in order.
bool typesACharacter(const QKeyEvent& key) {
    if (key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    const QString text = key.text();
    return text.size() == 1 && text[0].isPrint();
}

// Input that is not a typed key: it comes after the keys typed before it. An input method's
// commit also goes where they went.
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
    connect(gap_, &QTimer::timeout, this, &CardReaderKeys::gapTimedOut);
    qApp->installEventFilter(this);
}

CardReaderKeys::~CardReaderKeys() {
    qApp->removeEventFilter(this);
}

// The timer runs out when the program comes back from a pause too, before it reads the keys
// that came meanwhile: those are read first, and their own times tell whether they belong to the
// burst. The event loop reads the window system's events after the timers that ran out, and what
// is posted now runs after both.
void CardReaderKeys::gapTimedOut() {
    QMetaObject::invokeMethod(
        this,
        [this, presses = heldPresses_] {
            if (presses == heldPresses_)
                gapPassed();
        },
        Qt::QueuedConnection);
}

void CardReaderKeys::gapPassed() {
    letGo();
    passing_ = false;
}

bool CardReaderKeys::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease) {
        if (isOtherInput(type))
            return otherInput(watched, event);
        return false;
    }
    // Only keys as the keyboard delivers them to the widget that has it. A key passed on within
    // the program (one let go from here among them) or going on to a parent is not typed again.
    QWidget* focus = QApplication::focusWidget();
    if (!event->spontaneous() || watched != focus)
        return false;
    // Keys let go before this one and still on their way (one of them opened a window of its
    // own, whose loop reads this key) go first.
    deliver();
    const auto& key = *static_cast<QKeyEvent*>(event);
    if (type == QEvent::KeyPress)
        return keyPress(focus, key);
    // A release keeps its place after its press.
    if (!holding())
        return passOn(focus, key);
    hold(focus, key);
    return true;
}

// A click, a shortcut or an input method's commit lets the held keys go first. A commit is typed
// into the widget that has the keyboard once they went: the box a list's first key opened, say.
bool CardReaderKeys::otherInput(QObject* watched, QEvent* event) {
    QWidget* before = QApplication::focusWidget();
    letGo();
    QWidget* focus = QApplication::focusWidget();
    if (event->type() != QEvent::InputMethod || watched != before || !focus || focus == before)
        return false;
    std::unique_ptr<QEvent> copy(event->clone());
    QCoreApplication::sendEvent(focus, copy.get());
    return true;
}

// What a key is, from its own time and the keys before it: whatever box it goes to.
CardReaderKeys::Typed CardReaderKeys::read(const QKeyEvent& key) {
    Typed typed;
    typed.joins = withinGap(key, lastPressed_);
    if (isModifier(key)) {
        typed.modifier = true;
        return typed;
    }
    typed.character = typesACharacter(key);
    // The line end of a reader's card, whichever box its keys went to.
    typed.endsACard = isLineEnd(key) && typed.joins && run_ >= kShortestCard && run_ <= kLongestBurst;
    if (typed.endsACard)
        swipedAt_ = key.timestamp();
    run_ = !typed.character ? 0 : typed.joins ? run_ + 1 : 1;
    if (typed.character)
        lastPressed_ = key.timestamp();
    return typed;
}

bool CardReaderKeys::keyPress(QWidget* receiver, const QKeyEvent& key) {
    if (secondLineEnd(key))
        return true;
    const Typed typed = read(key);
    if (!typed.joins) {
        passing_ = false;
        // The held keys go first, and this key after them, wherever they leave the keyboard.
        if (holding()) {
            letGoBefore(receiver, key, typed);
            return true;
        }
    }
    return place(receiver, key, typed);
}

// Where the key goes: held, as the swipe's end, or on to `receiver`. False: on as it came.
bool CardReaderKeys::place(QWidget* receiver, const QKeyEvent& key, const Typed& typed) {
    if (typed.modifier)
        return passOn(receiver, key);
    // The keys let go may have moved the keyboard: into a cell's editor, say.
    QWidget* focus = QApplication::focusWidget();
    if (!focus || !watching(focus))
        return followHeld(receiver, key);
    if (typed.endsACard && heldCharacters_ >= kShortestCard) {
        takeSwipe();
        return true;
    }
    if (!typed.character)
        return followHeld(receiver, key);
    if (passing_)
        return passOn(receiver, key);
    hold(receiver, key);
    gap_->start();
    if (heldCharacters_ > kLongestBurst) {
        letGo();
        passing_ = true;
    }
    return true;
}

// A key that ends a burst goes on after the keys held before it.
bool CardReaderKeys::followHeld(QWidget* receiver, const QKeyEvent& key) {
    passing_ = false;
    if (!holding())
        return passOn(receiver, key);
    letGoBefore(receiver, key);
    return true;
}

// A reader set up to end a card with two line ends (CR and LF, or Enter twice) sends the second
// right after the first: it belongs to the swipe, wherever the swipe has put the keyboard.
bool CardReaderKeys::secondLineEnd(const QKeyEvent& key) {
    if (!swipedAt_ || isModifier(key))
        return false;
    const quint64 swipedAt = *std::exchange(swipedAt_, std::nullopt);
    return isLineEnd(key) && withinGap(key, swipedAt);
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

void CardReaderKeys::hold(QWidget* receiver, const QKeyEvent& key) {
    held_.push_back({receiver, std::unique_ptr<QKeyEvent>(key.clone())});
    if (key.type() == QEvent::KeyPress) {
        ++heldCharacters_;
        ++heldPresses_;
    }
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
    heldCharacters_ = 0;
    while (!held_.empty()) {
        going_.push_back(std::move(held_.front()));
        held_.pop_front();
    }
    deliver();
}

// The held keys go, and `key` behind them: placed when its turn comes (`typed`), or passed on.
void CardReaderKeys::letGoBefore(QWidget* receiver, const QKeyEvent& key, std::optional<Typed> typed) {
    held_.push_back({receiver, std::unique_ptr<QKeyEvent>(key.clone()), typed});
    letGo();
}

// One key at a time, each to the widget that has the keyboard once the one before it is done
// there. A key that opens a window of its own runs that window's loop before it returns: a key
// typed there meanwhile takes the rest of these on first (eventFilter), so the order holds, the
// key that let them go among them.
void CardReaderKeys::deliver() {
    while (!going_.empty()) {
        Held h = std::move(going_.front());
        going_.pop_front();
        QWidget* to = QApplication::focusWidget();
        if (!to)
            to = h.pressedIn;
        if (!to || (h.typed && place(to, *h.key, *h.typed)))
            continue;
        QCoreApplication::sendEvent(to, h.key.get());
    }
}

// A key that is not held goes on as the window system sent it, unless the keys let go before it
// moved the keyboard: then it follows them there.
bool CardReaderKeys::passOn(QWidget* receiver, const QKeyEvent& key) {
    QWidget* focus = QApplication::focusWidget();
    if (!focus || focus == receiver)
        return false;
    std::unique_ptr<QKeyEvent> copy(key.clone());
    QCoreApplication::sendEvent(focus, copy.get());
    return true;
}
