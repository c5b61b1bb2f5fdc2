/*
 * Builds the pieces a query window is put together from, and carries the rows of its grid to a
 * print preview. Controls go into a layout row with addField, and the finished rows, grid and
 * status bar into the window with stackUp. For printing, previewList has reportRows copy the grid,
 * passes the copy to the builder it was given and shows the result.
 */
#include "cards/queryparts.h"

#include "cards/cardqueries.h"
#include "platform/dialogs/dialogs.h"
#include "platform/grid/querygrid.h"
#include "platform/paths.h"
#include "platform/report/reportoutput.h"
#include "shell/datebox.h"
#include "shell/dbware.h"
#include "shell/guarded.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

namespace queryparts {

QStringList paymentChoices() {
    return {QStringLiteral("所有"),   QStringLiteral("现金"),   QStringLiteral("微信"),
            QStringLiteral("支付宝"), QStringLiteral("银行卡"), QStringLiteral("其它"),
            QStringLiteral("会员卡")};
}

void addField(QBoxLayout* row, QWidget* parent, const char* caption, QWidget* field) {
    row->addWidget(new QLabel(QString::fromUtf8(caption), parent));
    row->addWidget(field);
    row->addSpacing(6);
}

void stackUp(QWidget* window, const QList<QLayout*>& rows, QWidget* grid, QWidget* statusBar) {
    auto* layout = new QVBoxLayout(window);
    for (QLayout* row : rows)
        layout->addLayout(row);
    // Stretch 1, against 0 for the rows and the status bar: a taller window gives its extra height
    // to the grid.
    layout->addWidget(grid, 1);
    if (statusBar)
        layout->addWidget(statusBar);
}

QueryGrid* listGrid(QWidget* parent, const QList<GridColumn>& columns) {
    auto* grid = new QueryGrid(parent);
    grid->setObjectName(QStringLiteral("DBGrid1"));
    grid->setColumns(columns);
    return grid;
}

void pairDates(DateBox* from, DateBox* to) {
    from->setFixedWidth(130);
    to->setFixedWidth(130);
    from->setNextBox(to->box());
}

void fillTypes(QComboBox* box, const QString& statement) {
    guarded([&] { box->addItems(cardqueries::typeChoices(mainDb(), statement)); });
    // With no item in the box Qt leaves the current index at -1, so an empty list needs no check.
    box->setCurrentIndex(0);
}

void chainEnter(const QList<QWidget*>& chain) {
    // The last widget is only a target: of three, 0 leads to 1 and 1 to 2. A widget that is not a
    // QLineEdit, such as a combo box, can receive the focus but does not pass it on.
    for (int i = 0; i + 1 < chain.size(); ++i)
        if (auto* e = qobject_cast<QLineEdit*>(chain[i]))
            QObject::connect(e, &QLineEdit::returnPressed, chain[i + 1], qOverload<>(&QWidget::setFocus));
}

QList<ReportRow> reportRows(const DataGrid& grid) {
    QList<ReportRow> rows;
    rows.reserve(grid.recordCount());
    for (int r = 0; r < grid.recordCount(); ++r) {
        const RowValues values = grid.rowValues(r);
        ReportRow row;
        // Cells are keyed by column name, the same keys the report's columns are declared with, so
        // the grid's column order does not matter.
        for (const QString& c : values.columns())
            row.insert(c, values.value(c));
        rows.append(row);
    }
    return rows;
}

// The builder is a plain function pointer: the functions of queryreports fit as they are, a lambda
// with captures does not.
void previewList(const DataGrid& grid, BandedReport (*build)(const QList<ReportRow>&)) {
    if (!grid.hasRecords())
        return;
    const BandedReport report = build(reportRows(grid));
    reportOutput().previewReport(report, report.title);
}

} // namespace queryparts
