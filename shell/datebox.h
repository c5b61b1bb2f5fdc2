#pragma once

#include <QDateTime>
#include <QPointer>
#include <QWidget>

class QLineEdit;
class QPushButton;

// A date box with its small picker button, as every window with a date uses it. The box is
// a plain text box holding a date as "yyyy-MM-dd". The button (">>>", or "..." where a
// window says so) is shown only while the box has the focus, or the focus went to it; it
// opens the date picker on today's date, and OK writes the picked date into the box and
// moves the focus to the next box when there is one (the second box of a from/to pair).
//
//   auto* from = new DateBox(QStringLiteral("Edit1"), QStringLiteral("BitBtn3"), this);
//   auto* to = new DateBox(QStringLiteral("Edit2"), QStringLiteral("BitBtn4"), this);
//   from->setNextBox(to->box());
//   from->setDate(appclock::today().addDays(-30));
//   ... from->dateTime()   // throws UserError when the text is not a date
class DateBox : public QWidget {
    Q_OBJECT
public:
    DateBox(const QString& boxName, const QString& buttonName, QWidget* parent = nullptr,
            const QString& buttonCaption = QStringLiteral(">>>"));

    QLineEdit* box() const { return box_; }
    QPushButton* button() const { return button_; }
    void setNextBox(QWidget* next) { next_ = next; }
    // What the picker writes: the date as "yyyy-MM-dd" unless another format is set ("MM-dd",
    // a birthday).
    void setPickedFormat(const QString& format) { pickedFormat_ = format; }

    QString text() const;
    void setText(const QString& text);
    void setDate(const QDate& date); // "yyyy-MM-dd"
    bool isEmpty() const;
    // The typed text as a date-time (a date alone is its midnight); UserError when it is not one.
    QDateTime dateTime() const;

    // What the button does: runs the picker and writes the date on OK.
    void pickDate();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* box_;
    QPushButton* button_;
    QPointer<QWidget> next_;
    QString pickedFormat_;
};
