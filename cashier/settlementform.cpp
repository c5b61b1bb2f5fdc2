/*
 * Builds the common frame of the windows that list settled bills and carries a query from the date
 * boxes to the grid, the total panels and the print preview. The constructor lays out the range; a
 * derived window then adds its own widgets and calls finish last, which closes both rows and sets
 * the window's layout. range() needs both date boxes filled, which datesGiven tests beforehand.
 * The number of captions given to finish decides how many value panels showTotals writes later.
 */
#include "cashier/settlementform.h"

#include "cards/queryparts.h"
#include "cashier/settlementgrid.h"
#include "platform/clock.h"
#include "platform/dialogs/dialogs.h"
#include "platform/grid/datagrid.h"
#include "platform/report/reportoutput.h"
#include "platform/text/displaytext.h"
#include "shell/datebox.h"
#include "shell/dbware.h"
#include "shell/statuspanels.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace {

QTimeEdit* timePicker(const char* name, const QTime& time, QWidget* parent) {
    auto* t = new QTimeEdit(parent);
    t->setObjectName(QString::fromLatin1(name));
    t->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    t->setTime(time);
    return t;
}

} // namespace

SettlementForm::SettlementForm(const char* formClass, const char* caption, const char* fromCaption,
                               bool timed, QWidget* parent)
    : QWidget(parent), fromBox(new DateBox(QStringLiteral("Edit1"), QStringLiteral("BitBtn1"), this)),
      toBox(new DateBox(QStringLiteral("Edit2"), QStringLiteral("BitBtn2"), this)),
      Panel1(new QGroupBox(QStringLiteral("查询条件"), this)), row_(new QHBoxLayout),
      buttons_(new QHBoxLayout) {
    setObjectName(QString::fromLatin1(formClass));
    setWindowTitle(QString::fromUtf8(caption));
    setWindowState(Qt::WindowMaximized);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    // The range on one row, the window's fields and buttons under it: a narrow screen holds both.
    auto* rows = new QVBoxLayout(Panel1);
    // Both rows are made without a parent; the panel's layout takes ownership of them here.
    rows->addLayout(row_);
    rows->addLayout(buttons_);
    queryparts::pairDates(fromBox, toBox);
    toBox->setNextBox(nullptr);
    fromBox->setDate(appclock::today());
    toBox->setDate(appclock::today());
    // A bill settled at midnight sharp falls outside the day's default range.
    if (timed) {
        dt1 = timePicker("dt1", QTime(0, 0, 1), this);
        dt2 = timePicker("dt2", QTime(23, 59, 59), this);
    }
    // In an untimed window dt1 and dt2 are still null, so the row gets just the caption and the
    // box.
    const auto addRangeEnd = [this](const char* caption, DateBox* box, QTimeEdit* time) {
        row_->addWidget(new QLabel(QString::fromUtf8(caption), Panel1));
        row_->addWidget(box);
        if (time)
            row_->addWidget(time);
        row_->addSpacing(6);
    };
    addRangeEnd(fromCaption, fromBox, dt1);
    addRangeEnd("到", toBox, dt2);
}

void SettlementForm::addField(const char* caption, QWidget* field) {
    buttons_->addWidget(new QLabel(QString::fromUtf8(caption), Panel1));
    addWidget(field);
}

void SettlementForm::addWidget(QWidget* widget) {
    buttons_->addWidget(widget);
    buttons_->addSpacing(6);
}

// This gap adds to the 6 that addWidget left after the last field, which sets the buttons apart
// from the fields.
void SettlementForm::addButtons(const QList<QPushButton*>& buttons) {
    buttons_->addSpacing(6);
    for (QPushButton* b : buttons)
        buttons_->addWidget(b);
}

// Called once, after the fields and buttons: the stretch closes each row, and a widget added later
// would land to the right of it.
void SettlementForm::finish(const QList<QWidget*>& lists, const QStringList& captions) {
    row_->addStretch();
    buttons_->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Panel1);
    for (QWidget* list : lists)
        layout->addWidget(list, 1);
    // Without captions sb1 stays null and totals_ stays 0, so showTotals and clearTotals do
    // nothing.
    if (captions.isEmpty())
        return;
    // Three captions make six panels: the captions go into 0, 2 and 4, their values into 1, 3 and
    // 5.
    QList<int> widths;
    for (int i = 0; i < captions.size(); ++i)
        widths << 120 << 110;
    sb1 = new StatusPanels(widths, this);
    for (int i = 0; i < captions.size(); ++i)
        sb1->setText(2 * i, captions[i]);
    totals_ = int(captions.size());
    layout->addWidget(sb1);
}

bool SettlementForm::datesGiven(const QString& message) const {
    if (!fromBox->isEmpty() && !toBox->isEmpty())
        return true;
    showMessage(message);
    return false;
}

// Without time pickers both ends are midnight: 1 to 5 March ends at 5 March 00:00:00.
settlement::Range SettlementForm::range() const {
    return {QDateTime(fromDate(), dt1 ? dt1->time() : QTime(0, 0)),
            QDateTime(toDate(), dt2 ? dt2->time() : QTime(0, 0))};
}

QDate SettlementForm::fromDate() const {
    return fromBox->dateTime().date();
}

QDate SettlementForm::toDate() const {
    return toBox->dateTime().date();
}

// If `read` throws or finds nothing, the list stays closed and the totals blank, so no earlier
// result is left beside the new conditions.
settlement::Listing SettlementForm::listRows(SettlementGrid& list,
                                             const std::function<settlement::Listing()>& read,
                                             const QString& nothingFound) {
    list.closeRows();
    clearTotals();
    const settlement::Listing rows = read();
    if (rows.isEmpty())
        showMessage(nothingFound);
    else
        list.showRows(rows);
    return rows;
}

// A missing value reads as an empty string: with three totals and two values, panel 5 is blanked.
// Surplus values are ignored.
void SettlementForm::showTotals(const QStringList& values) {
    for (int i = 0; i < totals_; ++i)
        sb1->setText(2 * i + 1, values.value(i));
}

void SettlementForm::clearTotals() {
    showTotals({});
}

void SettlementForm::preview(const DataGrid& list,
                             const std::function<BandedReport(const QList<ReportRow>&)>& build) {
    if (!list.hasRecords())
        return;
    const BandedReport report = build(queryparts::reportRows(list));
    reportOutput().previewReport(report, report.title);
}

Database& SettlementForm::db() {
    return dbhouse->adoacccon;
}
