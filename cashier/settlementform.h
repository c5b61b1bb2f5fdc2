#pragma once

#include "cashier/settlementqueries.h"
#include "platform/report/bandedreport.h"

#include <QWidget>
#include <functional>

class DataGrid;
class DateBox;
class QGroupBox;
class QHBoxLayout;
class QPushButton;
class QTimeEdit;
class SettlementGrid;
class StatusPanels;

// The frame of the settled-bill query windows: the query panel "查询条件" with a date range
// (two date boxes with their ">>>" pickers and, where the window reads times, two time
// pickers), the window's fields and buttons, the list, and a status bar whose even panels
// name the totals written into the odd ones. The windows only read what checkout wrote.
class SettlementForm : public QWidget {
    Q_OBJECT
public:
    DateBox* fromBox; // Edit1 with BitBtn1
    DateBox* toBox;   // Edit2 with BitBtn2
    QTimeEdit* dt1 = nullptr;
    QTimeEdit* dt2 = nullptr;
    QGroupBox* Panel1;
    StatusPanels* sb1 = nullptr;

protected:
    // Today in both boxes; with times, from "00:00:01" to "23:59:59".
    SettlementForm(const char* formClass, const char* caption, const char* fromCaption, bool timed,
                   QWidget* parent);

    // The query panel's second row, under the range: a caption and its field, then the buttons.
    void addField(const char* caption, QWidget* field);
    void addWidget(QWidget* widget);
    void addButtons(const QList<QPushButton*>& buttons);
    // Lays the window out: the panel, the lists (one shown at a time where there are two), and
    // a status bar when there are captions, each followed by its value panel.
    void finish(const QList<QWidget*>& lists, const QStringList& captions = {});

    // A date box left empty shows the message; false then.
    bool datesGiven(const QString& message = QStringLiteral("日期不能为空！")) const;
    // The first date at dt1's time to the second at dt2's. UserError when a box holds no date.
    settlement::Range range() const;
    QDate fromDate() const; // UserError when the box holds no date
    QDate toDate() const;

    // Closes the list and empties the value panels, then shows the rows `read` returns and
    // returns them: a year's rows shown are let go of before the next are read, not held
    // beside them. With none, shows the message.
    settlement::Listing listRows(SettlementGrid& list, const std::function<settlement::Listing()>& read,
                                 const QString& nothingFound);

    // The value panels 1, 3, 5, ... in order; empty ones with no values.
    void showTotals(const QStringList& values);
    void clearTotals();

    // The print preview of the report over the rows the list holds; nothing while it is
    // closed or empty.
    void preview(const DataGrid& list, const std::function<BandedReport(const QList<ReportRow>&)>& build);

    static Database& db();

private:
    QHBoxLayout* row_;
    QHBoxLayout* buttons_;
    int totals_ = 0;
};
