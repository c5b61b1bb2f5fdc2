#pragma once

#include "rental/ridedialog.h"
#include "rental/swipefill.h"
#include "rental/vehiclestart.h"

#include <QDialog>

class PhotoBox;
class QComboBox;
class QLineEdit;
class QPushButton;

// "其它卡开始计时": starts a timed ride on an idle vehicle card (the card number is the
// vehicle's). The swipe fills it; the operator picks the item and the riders, takes the
// deposit by a payment method and records the renter: typed, or read from the renter's ID
// card with its photo, or a photo chosen from a file. Confirming marks the card as riding,
// keeps the renter in the register with the photo and prints the start receipt. It confirms
// once.
class TFormlsks : public QDialog, public RideButtons {
    Q_OBJECT
public:
    explicit TFormlsks(QWidget* parent = nullptr);

    // The swipe's values (start fill).
    void fill(const RideStartFill& values);

    QLineEdit *Edit4, *Edit1, *Edit8, *Edit7, *Edit6, *Edit3, *elsyj, *Edit9, *Edit10, *Edit11, *Edit5;
    QComboBox *edit2, *ComboBox1;
    PhotoBox* Image1;
    QPushButton *BitBtn4, *BitBtn5, *BitBtn6, *BitBtn7;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormShow();
    void edit2Change();
    void Edit6Change();
    void readIdCardIntoBoxes();
    void pickRenterIntoBoxes();
    void startOtherCardSession();
    void printSessionReceipt();
    VehicleStartInput readTexts() const;
    void readNumbers(VehicleStartInput& in) const; // throws UserError for a box that is not a number

    bool started_ = false;
};

// Creates the dialog for one swipe, fills it, runs it modally and destroys it.
void runVehicleStart(QWidget* owner, const RideStartFill& values);
