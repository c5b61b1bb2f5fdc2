/*
 * Lets the operator pick one date, in a calendar or by stepping a year or a month with buttons.
 * pickedDate_ holds the choice, and the three labels are written from it. A selection in the
 * calendar reaches it through selectionChanged, a button through setPickedDate, which also moves
 * the calendar. Cancelling does not put the earlier date back, so the dialog's result has to be
 * looked at before the date.
 */
#include "shell/pickdate.h"

#include "platform/clock.h"
#include "shell/namedbutton.h"

#include <QCalendarWidget>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TBrDateForm* BrDateForm = nullptr;

TBrDateForm::TBrDateForm(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      pickedDate_(appclock::today()), calendar_(new QCalendarWidget(this)), year_(new QLabel(this)),
      month_(new QLabel(this)), day_(new QLabel(this)) {
    setObjectName(QStringLiteral("BrDateForm"));
    setWindowTitle(QStringLiteral("选择日期"));

    calendar_->setObjectName(QStringLiteral("Calendar1"));
    calendar_->setLocale(QLocale(QLocale::Chinese, QLocale::China));
    calendar_->setFirstDayOfWeek(Qt::Sunday);
    calendar_->setNavigationBarVisible(false);
    calendar_->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    calendar_->setHorizontalHeaderFormat(QCalendarWidget::ShortDayNames);
    // Selected before the connect below, so the handler does not run for this first date.
    calendar_->setSelectedDate(pickedDate_);
    connect(calendar_, &QCalendarWidget::selectionChanged, this, [this] {
        pickedDate_ = calendar_->selectedDate();
        showSelection();
    });
    connect(calendar_, &QCalendarWidget::activated, this, &QDialog::accept); // double-click, Enter

    year_->setObjectName(QStringLiteral("Label1"));
    month_->setObjectName(QStringLiteral("Label2"));
    day_->setObjectName(QStringLiteral("Label3"));
    auto* selection = new QHBoxLayout;
    // The first pair is spelled out to fix the element type; the bare braces after it rely on
    // that.
    for (auto [number, unit] : {std::pair{year_, "年"}, {month_, "月"}, {day_, "日"}}) {
        QFont bold = number->font();
        bold.setBold(true);
        number->setFont(bold);
        selection->addWidget(number);
        selection->addWidget(new QLabel(QString::fromUtf8(unit), this));
    }
    selection->addStretch();

    QPushButton* ok = namedButton(this, "BitBtn5", "确定&Y");
    QPushButton* cancel = namedButton(this, "BitBtn6", "关闭&C ");
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    const std::pair<QPushButton*, void (TBrDateForm::*)()> steps[] = {
        {namedButton(this, "BitBtn1", "上年&P"), &TBrDateForm::previousYear},
        {namedButton(this, "BitBtn2", "下年&N"), &TBrDateForm::nextYear},
        {namedButton(this, "BitBtn3", "上月&S"), &TBrDateForm::previousMonth},
        {namedButton(this, "BitBtn4", "下月&X"), &TBrDateForm::nextMonth},
    };
    auto* buttons = new QVBoxLayout;
    for (const auto& [b, step] : steps) {
        connect(b, &QPushButton::clicked, this, step);
        buttons->addWidget(b);
    }
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);

    auto* left = new QVBoxLayout;
    left->addLayout(selection);
    left->addWidget(calendar_);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left);
    layout->addLayout(buttons);
    // The size hint comes from the layouts, so this waits until they are filled.
    setFixedSize(sizeHint());
    showSelection();
}

// An invalid date changes nothing. Steps start from the date reached so far, so a shortened day
// does not grow back: 31 March 2023 a month back is 28 February, and a month on from there 28
// March.
void TBrDateForm::setPickedDate(const QDate& date) {
    if (!date.isValid())
        return;
    pickedDate_ = date;
    calendar_->setSelectedDate(date);
    // A calendar that already has this date emits no selectionChanged, so the labels are written
    // here too.
    showSelection();
}

void TBrDateForm::showSelection() {
    year_->setText(QString::number(pickedDate_.year()));
    month_->setText(QString::number(pickedDate_.month()));
    day_->setText(QString::number(pickedDate_.day()));
}

void TBrDateForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    showSelection();
    // Arrow keys and Enter then act on the calendar at once.
    calendar_->setFocus();
}
