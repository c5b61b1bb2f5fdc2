#pragma once

#include "rental/receipts.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <Qt>

class PhotoBox;
class QDialog;
class QGridLayout;
class QLabel;
class QLayout;
class QLineEdit;
class QPushButton;
class QWidget;

// Building blocks shared by the ride dialogs (start, settlement, per-use charge).

// A fixed dialog border with a title and a close button.
inline constexpr Qt::WindowFlags rideDialogFlags =
    Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;

// A box or label in a bold font `morePoints` larger: the figures the operator must not miss.
void enlarge(QWidget* widget, int morePoints);
// The big title at the top of a dialog (Label1).
QLabel* rideTitle(QWidget* parent, const QString& text);

// The buttons of every ride dialog: BitBtn1 "确定", BitBtn2 "取消" (closes, nothing written),
// BitBtn3 "报表设计" (opens the receipt's template) and the hidden prt (one receipt); the
// dialog connects 确定 and prt itself.
struct RideButtons {
    QPushButton *BitBtn1, *BitBtn2, *BitBtn3, *prt;
};
RideButtons rideButtons(QDialog* dialog, RideReceipt receipt);

// The dialog's layout: the title when there is one, the body, then the row of buttons:
// `left` and 报表设计 on the left, 确定 and 取消 on the right.
void layOutRideDialog(QDialog* dialog, QLabel* title, QLayout* body, const QList<QPushButton*>& left,
                      const RideButtons& buttons);

// The layout of a small dialog that closes with Yes or No: the body, then a row with `left`
// (a hint; none when null) on the left and 确定 (Yes) and 取消 (No) on the right.
void layOutYesNoDialog(QDialog* dialog, QLayout* body, QPushButton* yes, QPushButton* no,
                       QWidget* left = nullptr);

// A box named as the system names it; a read-only box shows what the swipe filled.
QLineEdit* rideBox(QWidget* parent, const char* objectName, bool readOnly);
// Puts "label  box  note" into a row of a two-pair grid: column 0 is the left pair, 1 the right.
void addLabelled(QGridLayout* grid, int row, int column, const QString& label, QWidget* box,
                 const QString& note = {});

// The payment methods a vehicle ride can be paid by, in the order offered.
QStringList paymentMethods();

// Item lending is on unless the setting strghf is "否": the lending buttons show.
bool itemLendingOn();

// The riders box was typed in: an empty box becomes "1", an empty deposit per vehicle "0",
// and the deposit becomes riders x deposit per vehicle. While the riders text is not a number
// the deposit stays; the confirmation checks it.
void depositFollowsRiders(QLineEdit* riders, QLineEdit* perVehicle, QLineEdit* deposit);

// The card holder's photo (x_tpb) in the box; an empty box when there is none or it cannot
// be read: the dialog goes on without it.
void showHolderPhoto(PhotoBox* box, const QString& khkh);
