#pragma once

#include "cards/carddatachange.h"
#include "cards/cardissue.h"

#include <QWidget>
#include <optional>

class DateBox;
class MemberPhotoPanel;
class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// "办理新卡": issues one card at a time, a member card (money or uses paid in, password,
// photo, voucher) or an other card (a vehicle: fixed charging item, default password). It
// also looks a card up by its chip serial, saves what the operator corrected of it, and
// reprints any card's issue voucher (blxkchange.cpp).
class TFormblxk : public QWidget {
    Q_OBJECT
public:
    explicit TFormblxk(QWidget* parent = nullptr);

    void issueCard();          // "发新卡"
    void lookupCardBySerial(); // "查询"
    // "修改保存": false when it stopped with a message (a refusal or a failed write).
    bool changeCardData();
    void reprintIssueVoucher(); // "重打凭证"

    QComboBox* ComboBox1; // card type
    QLineEdit* Edit12;    // chip serial
    QLineEdit* Edit1;     // card number
    QLineEdit* Edit2;     // name
    QLineEdit* Edit3;     // resident-ID number (hidden)
    QLineEdit* Edit4;     // address (hidden)
    QLineEdit* Edit5;     // phone
    QLineEdit* Edit6;     // issue date and time, as the card gets it
    QLineEdit* Edit7;     // cash received
    QLineEdit* Edit8;     // balance: money, or uses of a count card
    QLineEdit* Edit10;    // birthday "MM-DD"
    QLineEdit* Edit11;    // remark
    QComboBox* ComboBox2; // charging item of an other card
    QComboBox* ComboBox3; // payment method
    DateBox* validUntil;  // Edit13 and its ">>>" (BitBtn9)
    QLineEdit* Edit13;
    QCheckBox* CheckBox1;       // print the voucher
    QPushButton* spSkinButton5; // "发新卡"
    QPushButton* spSkinButton1; // "查询"
    QPushButton* spSkinButton2; // "修改保存"
    QPushButton* spSkinButton3; // "返回"
    QAction* N1;                // "重打凭证", in the pop-up menu
    MemberPhotoPanel* photo;
    QLabel* cashLabel;
    QLabel* balanceLabel;
    QLabel* itemLabel;
    QLabel* validUntilLabel;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void prepare();     // when the window opens
    void typeChanged(); // the boxes follow the chosen type
    void issueMember(const NewCard& typed);
    void issueOther(const NewCard& typed);
    NewCard typedCard() const;
    // Refuses a number or chip serial already in use, and a period card without validity,
    // saying why; a card without a name gets its number.
    bool acceptNumbers(NewCard& card, CardKind kind);
    bool birthdayOk();
    void resetBoxes();
    void commonEnd();
    // The lookup and the change.
    CardData boxes() const; // the holder's data, type and photo as the boxes hold them
    void showCard(const CardData& card);
    void afterChange();

    bool prepared_ = false;
    bool storedValue_ = true; // the chosen type is a stored-value (member) type
    bool typeAsksPassword_ = false;
    bool checkingBirthday_ = false;
    // The card the lookup showed, and the boxes as it left them: what the operator changes
    // since is what a change writes.
    std::optional<CardData> lookedUp_;
    CardData shown_;
    QString shownSkfs_;
};
