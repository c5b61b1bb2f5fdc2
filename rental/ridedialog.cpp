#include "rental/ridedialog.h"

#include "cards/memberphoto.h"
#include "cards/photobox.h"
#include "platform/db/dberror.h"
#include "platform/text/displaytext.h"
#include "platform/usererror.h"
#include "shell/dbware.h"
#include "shell/global.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

QLineEdit* rideBox(QWidget* parent, const char* objectName, bool readOnly) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(QString::fromLatin1(objectName));
    box->setReadOnly(readOnly);
    if (readOnly)
        box->setStyleSheet(QStringLiteral("QLineEdit { background: #f0f0f0; }"));
    return box;
}

void addLabelled(QGridLayout* grid, int row, int column, const QString& label, QWidget* box,
                 const QString& note) {
    auto* caption = new QLabel(label);
    caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    grid->addWidget(caption, row, column * 3);
    grid->addWidget(box, row, column * 3 + 1);
    if (!note.isEmpty()) {
        auto* hint = new QLabel(note);
        hint->setStyleSheet(QStringLiteral("color: #555;"));
        grid->addWidget(hint, row, column * 3 + 2);
    }
}

QStringList paymentMethods() {
    return {QStringLiteral("现金"),   QStringLiteral("微信"), QStringLiteral("支付宝"),
            QStringLiteral("银行卡"), QStringLiteral("其它"), QStringLiteral("会员卡")};
}

bool itemLendingOn() {
    return globalSettings->strghf != QStringLiteral("否");
}

void depositFollowsRiders(QLineEdit* riders, QLineEdit* perVehicle, QLineEdit* deposit) {
    if (riders->text().isEmpty())
        riders->setText(QStringLiteral("1"));
    if (perVehicle->text().isEmpty())
        perVehicle->setText(QStringLiteral("0"));
    try {
        deposit->setText(numberText(numberFromText(riders->text()) * numberFromText(perVehicle->text())));
    } catch (const UserError&) {
        // Typing goes on: the deposit is checked at the confirmation.
    }
}

void showHolderPhoto(PhotoBox* box, const QString& khkh) {
    try {
        box->showPhoto(memberphoto::read(dbhouse->adoacccon, khkh));
    } catch (const DbError&) {
        box->clearPhoto();
    }
}
