#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

// "换车管理": the ride of a vehicle card moves to another idle vehicle card of the same type
// (the card number is the vehicle's). The new card is swiped, or its number typed, then Enter
// checks it; the change itself checks it again.
class TFormhcje : public QDialog {
    Q_OBJECT
public:
    explicit TFormhcje(QWidget* parent = nullptr);

    QLineEdit *Edit1, *Edit2; // the riding card: number, type
    QLineEdit *Edit3, *Edit4; // the new card: number (or chip serial), type
    QLineEdit* Edit6;         // remark
    QPushButton *BitBtn1, *BitBtn2;

private:
    void Edit3KeyPress();
};

// "换车" of the vehicle settlement: runs the change dialog and moves the ride while the old
// card still rides from the start shown (`shownStart`, as the settlement shows it). True when
// the ride moved: the settlement dialog then closes without settling.
bool runVehicleChange(QWidget* owner, const QString& khkh, const QString& klx, const QString& shownStart);
