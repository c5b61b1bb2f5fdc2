#pragma once

#include "cards/cardloss.h"

#include <QWidget>
#include <optional>

class QLineEdit;
class QPushButton;

// What the loss report and its cancellation share: the card box, which takes the card number
// or the holder's ID number (Enter looks the card up and shows its number), the name box, the
// buttons "确定" and "返回", and the steps of "确定": find the card, check its state, ask,
// change, tell.
class LossWindow : public QWidget {
    Q_OBJECT
public:
    void lookupCard(); // Enter in the card box

    QLineEdit* Edit3; // card number or the holder's ID number
    QLineEdit* Edit2; // name, filled by the lookup; not read
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;

protected:
    // The texts and the state of one of the two windows.
    struct Steps {
        bool focusWhenEmpty = true; // an empty card box gets the focus back
        QString notFound;           // no card has the number or ID number
        bool refuseWhenLost = true; // the state test: refuse a lost card, or one that is not lost
        QString refused;
        QString refusedCaption;
        QString question;
        QString done;
        LossChange (*change)(Database&, const QString&) = nullptr;
    };

    LossWindow(const char* name, const QString& title, const QString& cardCaption, QWidget* parent);
    void showEvent(QShowEvent* event) override;

    // "确定".
    void confirm(const Steps& steps);

private:
    // The card the box names, its number and name put into the boxes; when there is none,
    // `notFound` is shown, the focus goes back to the card box and the result is empty.
    std::optional<QString> typedCard(const QString& notFound);
};
