/*
 * Asks for the moment at which a ride is locked. Each showing refills the date and the time from
 * the application clock, and lockTime joins the two boxes when the caller asks for the result.
 */
#include "rental/sdsj.h"

#include "platform/clock.h"
#include "rental/ridedialog.h"
#include "shell/datebox.h"
#include "shell/namedbutton.h"

#include <QFormLayout>
#include <QPushButton>
#include <QTimeEdit>

TFormsdsj::TFormsdsj(QWidget* parent)
    : QDialog(parent, rideDialogFlags),
      dateBox(new DateBox(QStringLiteral("Edit1"), QStringLiteral("BitBtn3"), this)),
      DateTimePicker1(new QTimeEdit(this)), BitBtn1(namedButton(this, "BitBtn1", "确定")),
      BitBtn2(namedButton(this, "BitBtn2", "取消")) {
    setObjectName(QStringLiteral("TFormsdsj"));
    setWindowTitle(QStringLiteral("锁定时间设置"));
    DateTimePicker1->setObjectName(QStringLiteral("DateTimePicker1"));
    DateTimePicker1->setDisplayFormat(QStringLiteral("HH:mm:ss"));

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("锁定日期"), dateBox);
    form->addRow(QStringLiteral("锁定时间"), DateTimePicker1);
    layOutYesNoDialog(this, form, BitBtn1, BitBtn2);
    setMinimumWidth(300);
}

// Values put into the boxes before the dialog is shown are overwritten here.
void TFormsdsj::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    const QDateTime now = appclock::now();
    dateBox->setDate(now.date());
    const QTime t = now.time();
    // Rebuilt without milliseconds, so that the lock time holds whole seconds, as the display
    // format shows.
    DateTimePicker1->setTime(QTime(t.hour(), t.minute(), t.second()));
}

QDateTime TFormsdsj::lockTime() const {
    // Only the day is taken from the date box; a time of day in it is ignored in favour of the
    // time editor.
    return QDateTime(dateBox->dateTime().date(), DateTimePicker1->time());
}
