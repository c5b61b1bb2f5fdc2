/*
 * Joins a text box and a picker button into one date field. The event filter watches the focus of
 * both and shows or hides the button, whose click runs pickDate. The text in the box is the sole
 * store of the date: setDate and the picker write it, and dateTime parses it anew on each call.
 */
#include "shell/datebox.h"

#include "platform/dialogs/dialogs.h"
#include "platform/text/displaytext.h"
#include "shell/pickdate.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <memory>

DateBox::DateBox(const QString& boxName, const QString& buttonName, QWidget* parent,
                 const QString& buttonCaption)
    : QWidget(parent), box_(new QLineEdit(this)), button_(new QPushButton(buttonCaption, this)) {
    box_->setObjectName(boxName);
    // However tight the window, a whole date stays readable.
    box_->setMinimumWidth(box_->fontMetrics().horizontalAdvance(QStringLiteral("0000-00-00")) + 16);
    button_->setObjectName(buttonName);
    // In a dialog an auto-default button would answer Enter, and the picker would open instead of
    // the dialog's own default action.
    button_->setAutoDefault(false);
    button_->setFixedWidth(button_->fontMetrics().horizontalAdvance(buttonCaption) + 16);
    // The box keeps its place while the button comes and goes.
    QSizePolicy keep = button_->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    button_->setSizePolicy(keep);
    button_->hide();

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(box_, 1);
    layout->addWidget(button_);

    box_->installEventFilter(this);
    button_->installEventFilter(this);
    connect(button_, &QPushButton::clicked, this, &DateBox::pickDate);
}

QString DateBox::text() const {
    return box_->text();
}

void DateBox::setText(const QString& text) {
    box_->setText(text);
}

void DateBox::setDate(const QDate& date) {
    box_->setText(dateText(date));
}

bool DateBox::isEmpty() const {
    return box_->text().isEmpty();
}

QDateTime DateBox::dateTime() const {
    return dateTimeFromText(box_->text());
}

bool DateBox::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn && watched == box_) {
        button_->show();
    } else if (event->type() == QEvent::FocusOut) {
        // The focus has already moved on when the old widget hears of it.
        const QWidget* now = QApplication::focusWidget();
        // Focus passing between the box and its button must not hide the button, or it would
        // vanish under the click meant for it.
        if (now != box_ && now != button_)
            button_->hide();
    }
    return QWidget::eventFilter(watched, event);
}

void DateBox::pickDate() {
    // The destructor runs on OK, on cancel and when runModal throws, so BrDateForm is cleared and
    // the button hidden whichever way the function ends.
    struct Hide {
        DateBox* self;
        ~Hide() {
            BrDateForm = nullptr;
            self->button_->hide();
        }
    } hideAfterwards{this};
    auto picker = std::make_unique<TBrDateForm>(window());
    BrDateForm = picker.get();
    if (dialogs().runModal(*picker) != QDialog::Accepted)
        return;
    // Without a set format the date is passed on as its midnight, since dateTimeText works on a
    // date-time. With "MM-dd", 5 March is written as "03-05".
    box_->setText(pickedFormat_.isEmpty() ? dateTimeText(picker->pickedDate().startOfDay())
                                          : picker->pickedDate().toString(pickedFormat_));
    // next_ is null when no next box was set or when that box has been deleted; the focus is then
    // left alone.
    if (next_)
        next_->setFocus();
}
