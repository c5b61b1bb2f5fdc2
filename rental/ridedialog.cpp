/*
 * Builds the common parts of the ride dialogs: fonts, titles, buttons, boxes and layouts, plus
 * small rules about deposits, payment and photos. A dialog creates its widgets and fills a body
 * layout first, then passes them to one of the layout functions, which installs the dialog's
 * single top-level layout. Settings and the database connection come from shared global objects.
 */
#include "rental/ridedialog.h"

#include "cards/memberphoto.h"
#include "cards/photobox.h"
#include "platform/db/dberror.h"
#include "platform/readonlybox.h"
#include "platform/text/displaytext.h"
#include "platform/usererror.h"
#include "shell/dbware.h"
#include "shell/global.h"
#include "shell/namedbutton.h"

#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// Adds to the current size, so a 9 point font with 6 more becomes 15, and a second call enlarges
// it again. The widget's font must be sized in points.
void enlarge(QWidget* widget, int morePoints) {
    QFont font = widget->font();
    font.setPointSize(font.pointSize() + morePoints);
    font.setBold(true);
    widget->setFont(font);
}

QLabel* rideTitle(QWidget* parent, const QString& text) {
    auto* title = new QLabel(text, parent);
    title->setObjectName(QStringLiteral("Label1"));
    enlarge(title, 6);
    title->setAlignment(Qt::AlignCenter);
    return title;
}

// BitBtn1 and prt are left unconnected here; without the dialog's own connections they do nothing
// when clicked.
RideButtons rideButtons(QDialog* dialog, RideReceipt receipt) {
    const RideButtons b{namedButton(dialog, "BitBtn1", "确定"), namedButton(dialog, "BitBtn2", "取消"),
                        namedButton(dialog, "BitBtn3", "报表设计"), namedButton(dialog, "prt", "prt")};
    b.prt->setVisible(false);
    QObject::connect(b.BitBtn2, &QPushButton::clicked, dialog, &QDialog::reject);
    // The receipt is captured by value because the click comes after this function has returned.
    QObject::connect(b.BitBtn3, &QPushButton::clicked, dialog, [receipt] { openReceiptDesigner(receipt); });
    return b;
}

// The dialog must not have a layout yet. The hidden prt button is deliberately not placed in the
// row, and a null title is skipped.
void layOutRideDialog(QDialog* dialog, QLabel* title, QLayout* body, const QList<QPushButton*>& left,
                      const RideButtons& b) {
    auto* buttons = new QHBoxLayout;
    for (QPushButton* button : left)
        buttons->addWidget(button);
    buttons->addWidget(b.BitBtn3);
    buttons->addStretch();
    buttons->addWidget(b.BitBtn1);
    buttons->addWidget(b.BitBtn2);
    auto* layout = new QVBoxLayout(dialog);
    if (title)
        layout->addWidget(title);
    layout->addLayout(body);
    layout->addSpacing(6);
    layout->addLayout(buttons);
}

// Unlike the ride dialogs, Yes is connected straight to accept here, so it closes the dialog
// without checking any input.
void layOutYesNoDialog(QDialog* dialog, QLayout* body, QPushButton* yes, QPushButton* no, QWidget* left) {
    auto* buttons = new QHBoxLayout;
    if (left)
        buttons->addWidget(left);
    buttons->addStretch();
    buttons->addWidget(yes);
    buttons->addWidget(no);
    auto* layout = new QVBoxLayout(dialog);
    layout->addLayout(body);
    layout->addSpacing(6);
    layout->addLayout(buttons);
    QObject::connect(yes, &QPushButton::clicked, dialog, &QDialog::accept);
    QObject::connect(no, &QPushButton::clicked, dialog, &QDialog::reject);
}

QLineEdit* rideBox(QWidget* parent, const char* objectName, bool readOnly) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(QString::fromLatin1(objectName));
    setBoxReadOnly(box, readOnly);
    if (readOnly)
        box->setStyleSheet(QStringLiteral("QLineEdit { background: #f0f0f0; }"));
    return box;
}

void addLabelled(QGridLayout* grid, int row, int column, const QString& label, QWidget* box,
                 const QString& note) {
    auto* caption = new QLabel(label);
    caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Each pair takes three grid columns: pair 0 uses 0 to 2 and pair 1 uses 3 to 5. Without a
    // note the third cell stays empty.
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
    // Any value other than "否", including an empty one, counts as on.
    return globalSettings->strghf != QStringLiteral("否");
}

// Empty boxes are filled before the product is taken, so they never count as unreadable numbers: 3
// riders at 50 give 150, and an empty per-vehicle box gives 0.
void depositFollowsRiders(QLineEdit* riders, QLineEdit* perVehicle, QLineEdit* deposit) {
    if (riders->text().isEmpty())
        riders->setText(QStringLiteral("1"));
    if (perVehicle->text().isEmpty())
        perVehicle->setText(QStringLiteral("0"));
    try {
        // Both numbers are parsed before setText runs, so a failure in either leaves the old
        // deposit in place.
        deposit->setText(numberText(numberFromText(riders->text()) * numberFromText(perVehicle->text())));
    } catch (const UserError&) {
        // Typing goes on: the deposit is checked at the confirmation.
    }
}

void showHolderPhoto(PhotoBox* box, const QString& khkh) {
    try {
        box->showPhoto(memberphoto::read(dbhouse->adoacccon, khkh));
    } catch (const DbError&) {
        // Clearing keeps a photo shown earlier from standing beside another card. Only database
        // errors are absorbed here; other exceptions reach the caller.
        box->clearPhoto();
    }
}
