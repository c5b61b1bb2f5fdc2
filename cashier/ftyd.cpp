/*
 * Takes one table reservation and stores it through reservations::reserve. The constructor reads
 * the stations once into stations_ and adds them to cb1 in the same order, so an index in the
 * combo box is also an index into that list. reserveStation gathers the inputs into one record and
 * has it written inside guarded. The inputs are cleared only after the write succeeded, so a
 * failed entry stays on screen.
 */
#include "cashier/ftyd.h"

#include "cashier/stationform.h"
#include "platform/clock.h"
#include "platform/dialogs/dialogs.h"
#include "shell/datebox.h"
#include "shell/dbware.h"
#include "shell/formparts.h"
#include "shell/global.h"
#include "shell/guarded.h"
#include "shell/namedbutton.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TFormftyd::TFormftyd(QWidget* parent)
    : QWidget(parent), cb1(formparts::choiceBox("cb1", this)), Edit1(formparts::box("Edit1", this)),
      Edit2(new DateBox(QStringLiteral("Edit2"), QStringLiteral("BitBtn1"), this)),
      esj(formparts::box("esj", this)), cb2(formparts::choiceBox("cb2", this)),
      Edit3(formparts::box("Edit3", this)), Edit4(formparts::box("Edit4", this)) {
    setWindowTitle(QStringLiteral("餐台预定"));
    // The mask demands the first digit and lets the other three stay blank. text() drops the
    // blanks but keeps the colon, so an emptied box reads ":" and is never an empty string.
    esj->setInputMask(QStringLiteral("90:00;_"));
    esj->setFixedWidth(60);
    Edit2->setNextBox(esj);
    cb2->addItems(reservations::mealPeriods());
    formparts::holdToColumn(Edit3, "ftydb", "dh");
    formparts::holdToColumn(Edit4, "ftydb", "bz");

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("预定餐台号"), this), 0, 0);
    grid->addWidget(cb1, 0, 1, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("人数"), this), 1, 0);
    grid->addWidget(Edit1, 1, 1, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("登记时间"), this), 2, 0);
    grid->addWidget(Edit2, 2, 1);
    grid->addWidget(esj, 2, 2);
    grid->addWidget(new QLabel(QStringLiteral("预定餐次"), this), 3, 0);
    grid->addWidget(cb2, 3, 1, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("联系方式"), this), 4, 0);
    grid->addWidget(Edit3, 4, 1, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("备注"), this), 5, 0);
    grid->addWidget(Edit4, 5, 1, 1, 2);
    QPushButton* reserve = namedButton(this, "spSkinButton5", "预定");
    QPushButton* back = namedButton(this, "spSkinButton1", "返回");
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(stationform::buttonRow(this, {reserve, back}));
    layout->addStretch();
    resize(380, 300);

    connect(reserve, &QPushButton::clicked, this, &TFormftyd::reserveStation);
    connect(back, &QPushButton::clicked, this, &QWidget::close);

    esj->setText(appclock::now().toString(QStringLiteral("HH:mm")));
    // When this read fails, stations_ stays empty and the form still opens, with no station to
    // choose.
    guarded([this] { stations_ = reservations::stations(dbhouse->adoacccon, false); });
    for (const reservations::Station& s : stations_)
        cb1->addItem(s.fjmc);
    // Adding items to an empty combo box selects the first one. Going back to -1 makes the
    // operator choose a station and a meal period instead of booking the first by accident.
    cb1->setCurrentIndex(-1);
    cb2->setCurrentIndex(-1);
    Edit2->setDate(appclock::today());
    cb1->setFocus();
}

void TFormftyd::reserveStation() {
    reservations::Typed t;
    const int station = cb1->currentIndex();
    // With nothing chosen the index is -1 and the station fields keep their initial values. The
    // call to reserve still takes place, so it is the one to judge such an entry.
    if (station >= 0 && station < stations_.size()) {
        t.fjh = stations_[station].fjh;
        t.fjmc = stations_[station].fjmc;
    }
    // A blank head count becomes a visible "0", but only once a station is chosen.
    if (!t.fjmc.isEmpty() && Edit1->text().trimmed().isEmpty())
        Edit1->setText(QStringLiteral("0"));
    t.guests = Edit1->text();
    t.date = Edit2->text();
    t.time = esj->text();
    t.period = cb2->currentText();
    t.contact = Edit3->text();
    t.remark = Edit4->text();
    t.operatorName = shared.operatorName;
    if (!guarded([&] { reservations::reserve(dbhouse->adoacccon, t); }))
        return;
    showMessage(QStringLiteral("预订成功！"));
    // The day and time stay as they are, so further reservations for the same day can follow at
    // once.
    cb1->setCurrentIndex(-1);
    cb2->setCurrentIndex(-1);
    Edit1->clear();
    Edit3->clear();
    Edit4->clear();
    cb1->setFocus();
}
