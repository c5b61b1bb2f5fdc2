#pragma once

#include <QString>
#include <QStringList>

class PhotoBox;
class QGridLayout;
class QLineEdit;
class QWidget;

// Building blocks shared by the ride dialogs (start, settlement, per-use charge).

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
