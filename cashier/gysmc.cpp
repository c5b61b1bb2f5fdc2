/*
 * Lets the user pick one supplier name from a list. Each showing clears the last pick and reads
 * the suppliers again, so one dialog object can be used repeatedly. Enter in the grid and the
 * confirm button both end in take, which stores the name before accepting.
 */
#include "cashier/gysmc.h"

#include "platform/grid/querygrid.h"
#include "shell/dbware.h"
#include "shell/guarded.h"
#include "shell/namedbutton.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>

TFormgysmc::TFormgysmc(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      DBGrid1(new QueryGrid(this)), BitBtn1(namedButton(this, "BitBtn1", "确定")),
      BitBtn2(namedButton(this, "BitBtn2", "返回")) {
    setObjectName(QStringLiteral("TFormgysmc"));
    setWindowTitle(QStringLiteral("Formgysmc"));
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setColumns({{"gysmc", "供应商名称", 260}, {"iid", "", 40, true}});
    // The filter sees key presses before the grid does, which lets Enter take the current
    // supplier.
    DBGrid1->installEventFilter(this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(DBGrid1, 1);
    layout->addLayout(buttons);
    resize(320, 360);
    connect(BitBtn1, &QPushButton::clicked, this, &TFormgysmc::take);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}

void TFormgysmc::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Without this, leaving with 返回 after an earlier pick would still report the old supplier.
    picked_.clear();
    guarded(
        [this] { DBGrid1->open(dbhouse->adoacccon, QStringLiteral("select * from gysmcb order by iid")); });
    DBGrid1->setFocus();
}

bool TFormgysmc::eventFilter(QObject* watched, QEvent* event) {
    if (watched == DBGrid1 && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            take();
            // Returning true ends the key press here, so the grid does not also act on it.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TFormgysmc::take() {
    picked_ = DBGrid1->text(QStringLiteral("gysmc"));
    accept();
}
