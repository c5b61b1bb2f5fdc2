/*
 * Builds a modal list picker and decides whether it has to be shown at all. The caller fills the
 * grid first, then pickRow either settles the matter from the row count or runs the dialog. While
 * it runs, the search callback can refill the same grid, and Enter or a double click there ends in
 * a click on BitBtn1.
 */
#include "platform/grid/pickerdialog.h"

#include "platform/dialogs/buttonrow.h"
#include "platform/dialogs/dialogs.h"
#include "platform/grid/querygrid.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

PickerDialog::PickerDialog(const QString& caption, const QString& searchLabel,
                           const QList<GridColumn>& columns, QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      Edit1(new QLineEdit(this)), BitBtn3(new QPushButton(QStringLiteral("查询"), this)),
      BitBtn1(new QPushButton(QStringLiteral("确定"), this)),
      BitBtn2(new QPushButton(QStringLiteral("取消"), this)), DBGrid1(new QueryGrid(this)) {
    setWindowTitle(caption);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    BitBtn3->setObjectName(QStringLiteral("BitBtn3"));
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setColumns(columns);
    // Push buttons in a QDialog are auto-default, so Enter in the search box could otherwise press
    // one of them.
    for (QPushButton* b : {BitBtn3, BitBtn1, BitBtn2})
        b->setAutoDefault(false);

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(searchLabel, this));
    top->addWidget(Edit1, 1);
    top->addWidget(BitBtn3);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(DBGrid1, 1);
    layout->addLayout(centredButtons({BitBtn1, BitBtn2}));
    // Hidden columns add nothing: visible widths of 300 and 172 give 40 + 472 = 512, while a sum
    // below 420 is raised to 420.
    int width = 40;
    for (const GridColumn& c : columns)
        width += c.hidden ? 0 : c.width;
    resize(qMax(width, 420), 360);

    connect(BitBtn3, &QPushButton::clicked, this, [this] {
        if (search_)
            search_(*DBGrid1, Edit1->text());
    });
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    connect(DBGrid1, &QueryGrid::recordDoubleClicked, this, &PickerDialog::confirmFromList);
    DBGrid1->installEventFilter(this);
}

void PickerDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    DBGrid1->setFocus();
}

bool PickerDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == DBGrid1 && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            confirmFromList();
            // Returning true keeps the key from the grid's own handling.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void PickerDialog::confirmFromList() {
    if (confirmNeedsRow_ && !DBGrid1->hasRecords())
        return;
    // Going through the button means a disabled BitBtn1 blocks this path too.
    BitBtn1->click();
}

bool PickerDialog::pickRow() {
    const int rows = DBGrid1->recordCount();
    if (rows == 1)
        return true;
    // Zero rows fail here without a dialog; hasRecords is asked afterwards because a search may
    // have changed the list meanwhile.
    return rows > 1 && dialogs().runModal(*this) == QDialog::Accepted && DBGrid1->hasRecords();
}
