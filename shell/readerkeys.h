#pragma once

#include <QObject>
#include <QPointer>
#include <deque>
#include <functional>
#include <memory>
#include <optional>

class QKeyEvent;
class QTimer;
class QWidget;

// A card reader types like a keyboard: the card number and Enter, a few milliseconds from key to
// key, faster than anyone types. While swipes are on, such a burst is a swipe wherever the
// keyboard is in the main window or in a dialog of one of its windows: it goes to the main
// window's card box and the box the keyboard is in keeps what the operator typed there. A box
// made for card numbers (the card box itself, a paying card's box), the main window's own
// dialogs (the swipe's password and ride dialogs among them) and open drop-down lists take their
// keys as before. Installed on the application, so that one place sees every key.
//
// A key that could begin a burst is held back until it is clear which it is: a key pressed within
// the gap joins the burst, and Enter ending a burst of a card number's length makes it a swipe
// (a second line end right after it, from a reader set up for CR and LF, belongs to the swipe);
// a pause of the gap, any other key, a click, a shortcut or an input method's commit lets the
// held keys go. Gaps are measured between the keys' own times, those the window system stamped
// them with when they were pressed, so that keys that waited while the program was busy keep the
// operator's pace, and a reader's keys that waited behind a pause of the program stay one burst.
// A key the window system marks as a repeat is judged by its time like any other (a reader's 00).
//
// Keys let go reach the widget that has the keyboard when each goes, one at a time and in the
// order they were pressed, as the window system would have delivered them: a list's first key
// opens its cell's editor, and the next key goes into that editor. The key or the commit that let
// them go comes after them, wherever they left the keyboard.
class CardReaderKeys : public QObject {
public:
    // A reader's keys come a few milliseconds apart; a person's, 50 ms and more.
    static constexpr int kGapMs = 30;
    // Fewer keys before Enter are a person's keys pressed together, not a card number.
    static constexpr int kShortestCard = 4;
    // Longer than any card number: such keys go on to their box.
    static constexpr int kLongestBurst = 64;

    using Swipe = std::function<void(const QString& card)>;

    // `frame` is the main window, `area` the area of its windows.
    CardReaderKeys(QWidget* frame, QWidget* area, Swipe swipe);
    ~CardReaderKeys() override;

    // Keys are held back, waiting for the next one.
    bool holding() const { return !held_.empty(); }
    // No key followed within the gap: the held keys were typed by a person and go on.
    void gapPassed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // What a key pressed is, read from its time and the keys before it.
    struct Typed {
        bool joins = false;    // pressed within the gap of the character before it
        bool modifier = false; // Shift and its like
        bool character = false;
        bool endsACard = false; // the line end of a reader's card
    };
    struct Held {
        QPointer<QWidget> pressedIn; // where it goes when nothing has the keyboard any more
        std::unique_ptr<QKeyEvent> key;
        std::optional<Typed> typed = {}; // placed when its turn comes, not simply passed on
    };

    bool watching(const QWidget* focus) const;
    bool otherInput(QObject* watched, QEvent* event);
    Typed read(const QKeyEvent& key);
    bool keyPress(QWidget* receiver, const QKeyEvent& key);
    bool place(QWidget* receiver, const QKeyEvent& key, const Typed& typed);
    bool followHeld(QWidget* receiver, const QKeyEvent& key);
    bool secondLineEnd(const QKeyEvent& key);
    void hold(QWidget* receiver, const QKeyEvent& key);
    void takeSwipe();
    void gapTimedOut();
    void letGo();
    void letGoBefore(QWidget* receiver, const QKeyEvent& key, std::optional<Typed> typed = {});
    void deliver();
    bool passOn(QWidget* receiver, const QKeyEvent& key);

    QWidget* frame_;
    QWidget* area_;
    Swipe swipe_;
    QTimer* gap_;
    std::deque<Held> held_;  // perhaps a reader's burst
    std::deque<Held> going_; // let go, on their way one at a time
    int heldCharacters_ = 0;
    quint64 heldPresses_ = 0;         // presses held so far: one held after the gap ran out changes it
    quint64 lastPressed_ = 0;         // of the last key that typed a character
    int run_ = 0;                     // characters typed each within the gap of the one before
    std::optional<quint64> swipedAt_; // the press time of the line end of a reader's card
    bool passing_ = false;            // the keys of a burst too long for a card go on
};

// A box the operator swipes a card into, or types a card number into: a reader's burst there is
// typed into it.
void markCardNumberBox(QWidget* box);
