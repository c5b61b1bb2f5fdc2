#pragma once

#include "cards/chargingitems.h"

#include <QDialog>

class QLineEdit;
class QPushButton;

// "修改押金": changes the deposit of one charging item; its name is shown, not changed.
class TFormxgyj : public QDialog {
    Q_OBJECT
public:
    explicit TFormxgyj(QWidget* parent = nullptr);

    void setItem(const ChargingItem& item);

private:
    void save();

    QLineEdit* Edit1;
    QLineEdit* Edit2;
    qint64 iid_ = 0;
};

// Shows the dialog modally for the item; true when its deposit was saved, so that the
// caller reopens its list.
bool runChangeDepositDialog(QWidget* owner, const ChargingItem& item);
