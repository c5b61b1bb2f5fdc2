/*
 * Runs a statement into a grid and hands back one of its rows, asking the operator when there are
 * several. The owner overload builds a picker, sets its columns and passes it to the other
 * overload, which opens the grid and shows the dialog if needed. The choice is read from the grid
 * afterwards, so the dialog's result code plays no part.
 */
#include "cards/dcsj.h"

#include "platform/dialogs/dialogs.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>

TFormdcsj::TFormdcsj(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      DBGrid1(new QueryGrid(this)), BitBtn1(new QPushButton(QStringLiteral("确定"), this)) {
    setObjectName(QStringLiteral("TFormdcsj"));
    setWindowTitle(QStringLiteral("查询信息"));
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    // Enter is left to the grid's event filter instead of pressing this button.
    BitBtn1->setAutoDefault(false);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(DBGrid1);
    layout->addLayout(buttons);
    resize(420, 320);

    DBGrid1->installEventFilter(this);
    connect(DBGrid1, &DataGrid::recordDoubleClicked, this, &QDialog::accept);
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
}

bool TFormdcsj::eventFilter(QObject* watched, QEvent* event) {
    if (watched == DBGrid1 && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            accept();
            // Consumed here, so the grid does not also act on Enter.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

std::optional<RowValues> pickRow(TFormdcsj& picker, Database& db, const QString& statement,
                                 const QueryGrid::Binder& bind) {
    picker.DBGrid1->open(db, statement, bind);
    const int rows = picker.DBGrid1->recordCount();
    if (rows == 0)
        return std::nullopt;
    if (rows > 1)
        dialogs().runModal(picker);
    // With one row the dialog was skipped and no row need be current: -1 then becomes row 0, while
    // a current row 2 stays 2.
    const int chosen = picker.DBGrid1->currentRecord();
    return picker.DBGrid1->rowValues(chosen < 0 ? 0 : chosen);
}

std::optional<RowValues> pickRow(QWidget* owner, Database& db, const QString& statement,
                                 const QueryGrid::Binder& bind, const QList<GridColumn>& columns) {
    TFormdcsj picker(owner);
    picker.DBGrid1->setColumns(columns);
    return pickRow(picker, db, statement, bind);
}
