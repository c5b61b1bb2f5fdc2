#pragma once

#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>
#include <vector>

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
// the gap joins the burst, and Enter ending a burst of a card number's length makes it a swipe;
// a pause of the gap, any other key, a click or a shortcut lets the held keys go on to their box
// in the order they came. Gaps are measured between the keys' own times, those the window system
// stamped them with when they were pressed, so that keys that waited while the program was busy
// keep the operator's pace.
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
    // The gap timer's handler: no key followed, so the held keys were typed by a person.
    void gapPassed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Held {
        QPointer<QObject> receiver;
        std::unique_ptr<QKeyEvent> key;
    };

    bool watching(const QWidget* focus) const;
    bool keyPress(QWidget* focus, const QKeyEvent& key);
    void hold(QWidget* focus, const QKeyEvent& key);
    void takeSwipe();
    void letGo();

    QWidget* frame_;
    QWidget* area_;
    Swipe swipe_;
    QTimer* gap_;
    std::vector<Held> held_;
    int heldCharacters_ = 0;
    quint64 lastPressed_ = 0;
    bool passing_ = false; // the keys of a burst too long for a card go on
};

// A box the operator swipes a card into, or types a card number into: a reader's burst there is
// typed into it.
void markCardNumberBox(QWidget* box);
