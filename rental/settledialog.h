#pragma once

#include "rental/receipts.h"
#include "rental/ridedialog.h"
#include "rental/settlement.h"
#include "rental/swipefill.h"

#include <QDialog>

class QGridLayout;
class QLineEdit;
class QPushButton;

// What the member and the vehicle settlement dialogs share: the boxes the swipe fills, the
// buttons, and the confirmation. A confirmation reads and checks every
// box before anything is written, so a bad number leaves the dialog usable; then the confirm
// button goes off for good (one dialog settles once), the settlement is stored all or
// nothing, and the receipt copies print. Only the total counts for the money; a fee or
// discount typed is stored as typed and recomputes nothing.
class RideSettleDialog : public QDialog, public RideButtons {
    Q_OBJECT
public:
    // The swipe's values (settle fill).
    virtual void fill(const RideSettleFill& values);

    QLineEdit *Edit1, *Edit8, *Edit10, *Edit7, *Edit2, *Edit3, *Edit12, *Edit4, *Edit5, *Edit16, *Edit9,
        *Edit11, *Edit14, *Edit15, *Edit13;

protected:
    struct Form {
        const char* objectName;
        const char* caption;
        const char* title;         // the big label at the top
        const char* lendingButton; // "物品归还": component name
        const char* changeButton;  // "换车": component name
        RideReceipt receipt;
    };
    RideSettleDialog(QWidget* parent, const Form& form);

    // The card's rows 0 and 1 (卡号, 姓名, 卡类型, 卡折扣) are laid out; the subclass lays out
    // the other boxes from row 2, the remark last in a row of its own (addRemarkRow).
    QGridLayout* grid() const { return grid_; }
    void addRemarkRow(int row);

    QPushButton* lendingButton() const { return lending_; }
    QPushButton* changeButton() const { return change_; }

    // What the boxes are read for. The confirmation puts defaults only into the few boxes its
    // own steps name (the total, the deposit, ...): any other box left empty is a number that
    // is not one, refused before anything is written. The receipt alone fills more of them
    // (a fee, a discount of 10), since it only prints what is shown.
    enum class Reading { Settle, Receipt };
    using Defaults = QList<std::pair<QLineEdit*, const char*>>;
    static void putDefaults(const Defaults& defaults);

    // Reads the boxes that every settlement reads into `in`; throws UserError for a box that
    // is not a number or a date-time.
    void readRideBoxes(RideSettlementInput& in);

    // The subclass's part: read its boxes (throws UserError), say why it must not settle,
    // store the settlement (throws), and the receipt's buffer row of what was read.
    virtual void readBoxes(Reading reading) = 0;
    virtual QString refusal() const = 0;
    virtual SettlementResult store() = 0;
    virtual ReportRow receiptRow() const = 0;

    void showEvent(QShowEvent* event) override;

private:
    void confirm();
    void printSessionReceipt();

    RideReceipt receipt_;
    QGridLayout* grid_;
    QPushButton* lending_;
    QPushButton* change_;
    QList<qint64> goodsLines_;
};
