#pragma once

#include <QString>

class QWidget;

// The swipe dispatcher, the main window's hidden "read" button: finds the card whose number,
// chip serial or holder's phone was typed, refuses a lost card, asks the card password where
// the card type wants one (a count card on every swipe, other cards only before a start) and
// opens the one modal dialog that fits the card:
//   idle member card      the member start TFormfyks
//   riding member card    the member settlement TFormfyjs, priced at the clock's now
//   other cards, count cards   the routes of swiperoutes.h
// It writes nothing. No card: a silent stop. A failure of the database or of a conversion is
// shown and ends the swipe; the dialog being filled is not shown.
void dispatchSwipe(QWidget* owner, const QString& typed);

inline const QString kCardLostMessage = QStringLiteral("此卡已经挂失!");
inline const QString kWrongCardPasswordMessage = QStringLiteral("密码不对！");
