#pragma once

#include "rental/settledialog.h"

class QComboBox;

// "其它卡结束计时(收银管理)": settles a riding vehicle card. The renter paid a deposit at the
// start and now pays the ride at the desk; the dialog shows the change to give back, the
// deposit less the total (negative: the renter owes). Confirming stores the settlement (all
// or nothing): the record with the deposit, the payment method and the renter, the card
// freed, the goods on account; then the receipt prints. No points, no card balance.
class TFormlsjs : public RideSettleDialog {
    Q_OBJECT
public:
    explicit TFormlsjs(QWidget* parent = nullptr);

    void fill(const RideSettleFill& values) override;

    QComboBox* ComboBox1;                // the payment method
    QLineEdit* Edit6;                    // the change: shown, neither stored nor printed
    QLineEdit *Edit23, *Edit25, *Edit24; // the renter: name, ID number, phone
    QPushButton *BitBtn5, *BitBtn6;

private:
    void Edit15Change();
    void readBoxes(Reading reading) override;
    QString refusal() const override;
    SettlementResult store() override;
    ReportRow receiptRow() const override;

    VehicleSettlementInput input_;
};

// Creates the dialog for one swipe, fills it, runs it modally and destroys it.
void runVehicleSettlement(QWidget* owner, const RideSettleFill& values);
