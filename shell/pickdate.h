#pragma once

#include <QDate>
#include <QDialog>

class QCalendarWidget;
class QLabel;
class QPushButton;

// The modal calendar behind every ">>>" button beside a date box. It opens on today's date
// (never on the date already in the box); the caller runs it with dialogs().runModal and,
// when the result is Accepted, reads pickedDate(). DateBox does all of that.
class TBrDateForm : public QDialog {
    Q_OBJECT
public:
    explicit TBrDateForm(QWidget* owner = nullptr);

    QDate pickedDate() const { return pickedDate_; }
    void setPickedDate(const QDate& date);

    // The buttons: a year or a month back or on; the day stays, or becomes the last day of
    // a shorter month (29 February a year on gives 28 February).
    void previousYear() { setPickedDate(pickedDate_.addYears(-1)); }
    void nextYear() { setPickedDate(pickedDate_.addYears(1)); }
    void previousMonth() { setPickedDate(pickedDate_.addMonths(-1)); }
    void nextMonth() { setPickedDate(pickedDate_.addMonths(1)); }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void showSelection();

    QDate pickedDate_;
    QCalendarWidget* calendar_;
    QLabel* year_;
    QLabel* month_;
    QLabel* day_;
};

// Set while a picker is open.
extern TBrDateForm* BrDateForm;
