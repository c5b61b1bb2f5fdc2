#pragma once

#include <QWidget>

class QLineEdit;
class QPushButton;

// "挂失补办": moves a lost card to a new card number and chip serial, with a new password;
// balance, points, goods on account, photo and holder go with it (cards/reissue.h).
class TFormgsbb : public QWidget {
    Q_OBJECT
public:
    explicit TFormgsbb(QWidget* parent = nullptr);

    void lookupCard();  // Enter in the old-card box
    void reissueCard(); // "确定"

    QLineEdit* Edit4; // the old card's number or chip serial
    QLineEdit* Edit2; // name, filled by the lookup; not read
    QLineEdit* Edit1; // the old card's password
    QLineEdit* Edit5; // the new chip serial
    QLineEdit* Edit3; // the new card number
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;

protected:
    void showEvent(QShowEvent* event) override;

private:
    // The checks before anything is asked or written; the old card's number when they pass.
    std::optional<QString> checkedOldCard(bool& withPassword);
    // Asks the new password when the card has one; its hash, or empty when the dialog was left.
    QString newPasswordHash(bool withPassword);
};
