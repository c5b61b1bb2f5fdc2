#pragma once

#include "rental/ridedialog.h"
#include "rental/ridestart.h"
#include "rental/swipefill.h"

#include <QDialog>

class PhotoBox;
class QComboBox;
class QLineEdit;
class QPushButton;

// "会员卡开始计时": starts a timed ride on an idle member card. The swipe fills it; confirming
// checks the deposit and the validity, marks the card as riding, sends the SMS and prints the
// start receipt. It confirms once.
class TFormfyks : public QDialog, public RideButtons {
    Q_OBJECT
public:
    explicit TFormfyks(QWidget* parent = nullptr);

    // The swipe's values (member start fill).
    void fill(const RideStartFill& values);

    QLineEdit *Edit4, *Edit1, *Edit8, *Edit6, *Edit7, *Edit11, *Edit10, *Edit3, *Edit5, *elsyj, *Edit9;
    QComboBox* edit2;
    PhotoBox* Image1;
    QPushButton* BitBtn4;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormShow();
    void edit2Change();
    void Edit10Change();
    void startMemberSession();
    void printSessionReceipt();
    MemberStartInput readBoxes() const; // throws UserError for a box that is not a number

    bool started_ = false;
};

// Creates the dialog for one swipe, fills it, runs it modally and destroys it.
void runMemberStart(QWidget* owner, const RideStartFill& values);
