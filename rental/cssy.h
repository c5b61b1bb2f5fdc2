#pragma once

#include "rental/countcharge.h"
#include "rental/ridedialog.h"
#include "rental/swipefill.h"

#include <QDialog>

class PhotoBox;
class QLineEdit;
class QPushButton;

// "次数卡收银管理": charges uses to a count card, riding or not. The swipe fills it; confirming
// takes the uses after discount from the card and writes the record (all or nothing), then
// prints the receipt once when printing on swipe is set. It charges once.
class TFormcssy : public QDialog, public RideButtons {
    Q_OBJECT
public:
    explicit TFormcssy(QWidget* parent = nullptr);

    // The swipe's values (count-charge fill).
    void fill(const CountChargeFill& values);

    QLineEdit *Edit1, *Edit8, *Edit7, *Edit6, *Edit10, *Edit9, *Edit11, *Edit13;
    QLineEdit *Edit2, *Edit3, *Edit12, *Edit4, *Edit5; // hidden
    PhotoBox* Image1;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Edit9Change();
    void settlePerUseCard();
    void printPerUseReceipt();
    // Puts the defaults into the empty boxes and reads them; throws UserError for a box that
    // is not a number or a date-time.
    CountChargeInput readBoxes();
};

// Creates the dialog for one swipe, fills it, runs it modally and destroys it.
void runCountCharge(QWidget* owner, const CountChargeFill& values);
