/*
 * Edits the price ladder of one charging item: 48 half-hour prices, the free minutes, a per-minute
 * price and three package amounts. They all sit in boxes numbered 1 to 53, and boxOfHalfHour,
 * boxCaption and field translate such a number into a place, a caption and a TimingMode member, so
 * the three must agree. showMode and saveTimingMode loop over the same numbers in opposite
 * directions. Saving checks every box, writes the row, emits saved and only then stores the ini
 * settings.
 */
#include "rental/xzxjs.h"

#include "platform/dialogs/buttonrow.h"
#include "platform/dialogs/dberrorbox.h"
#include "platform/dialogs/dialogs.h"
#include "platform/usererror.h"
#include "shell/dbware.h"
#include "shell/formparts.h"
#include "shell/global.h"
#include "shell/helpers.h"
#include "shell/keyfilter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>
#include <optional>

namespace {

// The caption of each half hour's price, half hours 1 to 48.
const char* const halfHourCaptions[48] = {
    "半小时价格",       "一小时价格",         "一个半小时价格",     "二小时价格",       "二个半小时价格",
    "三小时价格",       "三个半小时价格",     "四小时价格",         "四个半小时价格",   "五小时价格",
    "五个半小时价格",   "六小时价格",         "六个半小时价格",     "七小时价格",       "七个半小时价格",
    "八小时价格",       "八个半小时价格",     "九小时价格",         "九个半小时价格",   "十小时价格",
    "十个半小时价格",   "十一小时价格",       "十一个半小时价格",   "十二小时价格",     "十二个半小时价格",
    "十三个小时价格",   "十三个半小时价格",   "十四小时价格",       "十四个半小时价格", "十五小时价格",
    "十五个半小时价格", "十六小时价格",       "十六个半小时价格",   "十七小时价格",     "十七个半小时价格",
    "十八小时价格",     "十八个半小时价格",   "十九小时价格",       "十九个半小时价格", "二十小时价格",
    "二十个半小时价格", "二一小时价格",       "二十一个半小时价格", "二二小时价格",     "二十二个半小时价格",
    "二三小时价格",     "二十三个半小时价格", "二四小时价格",
};
// Indexed by box number minus 50, in the order field uses for boxes 50 to 52.
const char* const packageCaptions[3] = {"包月金额", "包白天金额", "包过夜金额"};

// The numbering: 1 to 8 are half hours 1 to 8, 9 the free minutes, 10 to 49 half hours 9 to 48, 50
// to 52 the packages, 53 the per-minute price.
constexpr int kGraceBox = 9;      // Edit9: the free minutes
constexpr int kPerMinuteBox = 53; // Edit53: the price per minute
constexpr int kFirstRequired = 1; // Edit1..Edit8 must be filled
constexpr int kLastRequired = 8;

// Half hour h (1..48) sits in Edit h up to 8, then one box further on (Edit9 is the grace).
int boxOfHalfHour(int h) {
    // Half hour 8 stays in box 8, 9 goes to box 10 and 48 to box 49.
    return h <= 8 ? h : h + 1;
}

// What a box is called in a message: its caption.
QString boxCaption(int n) {
    // The two single boxes must be tested first: 53 would otherwise index packageCaptions past its
    // end, and 9 would be called "四小时价格".
    if (n == kGraceBox)
        return QStringLiteral("超过不计费时间");
    if (n == kPerMinuteBox)
        return QStringLiteral("每分钟金额");
    if (n >= 50)
        return QString::fromUtf8(packageCaptions[n - 50]);
    // Box 10 becomes half hour 9, index 8: "四个半小时价格".
    return QString::fromUtf8(halfHourCaptions[(n <= 8 ? n : n - 1) - 1]); // boxOfHalfHour reversed
}

// The value a box stands for in the row.
double& field(TimingMode& m, int n) {
    // The arrays follow the box number, not the half hour: xs[9] holds the free minutes, xs[25]
    // the price of half hour 24, and box 26 is hxs[1], half hour 25. The result is a reference, so
    // one mapping serves both reading and writing.
    if (n <= 25)
        return m.xs[n];
    if (n <= 49)
        return m.hxs[n - 25];
    switch (n) {
    case 50:
        return m.byje;
    case 51:
        return m.bbtje;
    case 52:
        return m.bgyje;
    default:
        return m.avefzje;
    }
}

} // namespace

// halfHour counts from 1 and must lie in 1 to 48; 2 gives "一小时价格".
QString halfHourCaption(int halfHour) {
    return QString::fromUtf8(halfHourCaptions[halfHour - 1]);
}

// These flags give a title bar without a close button, so "返回" or Esc leaves the dialog.
TFormxjssz::TFormxjssz(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      ComboBox2(formparts::choiceBox("ComboBox2", this)),
      cb1(new QCheckBox(QStringLiteral("启用计时方法用分钟计算"), this)) {
    setObjectName(QStringLiteral("TFormxjssz"));
    setWindowTitle(QStringLiteral("计时方式设置"));
    ComboBox2->setMaxVisibleItems(20);
    ComboBox2->setMinimumWidth(160);
    cb1->setObjectName(QStringLiteral("cb1"));
    // Edit n is kept at edits_[n], so box numbers index the array directly.
    for (int n = 1; n <= 53; ++n) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QStringLiteral("Edit%1").arg(n));
        e->setFixedWidth(70);
        // The boxes of half hours 9 to 24 and the package amounts take any key.
        if (n <= 9 || (n >= 26 && n <= 49) || n == 53)
            installNumericKeyFilter(e);
        edits_[n] = e;
    }

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("收费项目名称"), this));
    top->addWidget(ComboBox2);
    auto* hint = new QLabel(QStringLiteral("提示：先到收费项目里设置好收费项目再选择！"), this);
    hint->setStyleSheet(QStringLiteral("color: red"));
    top->addWidget(hint);
    top->addStretch();

    // Prices in pairs, the earlier half hour on the left: 1-24 on the left half, 25-48 on the right.
    auto pricePairs = [this](int firstHalfHour) {
        auto* grid = new QGridLayout;
        // Each half hour takes a label and the box to its right, two to a row: half hour 3 has i =
        // 2, so row 1, column 0, and half hour 4 follows in row 1, column 2.
        for (int i = 0; i < 24; ++i) {
            const int h = firstHalfHour + i;
            const int row = i / 2, column = (i % 2) * 2;
            grid->addWidget(new QLabel(halfHourCaption(h), this), row, column, Qt::AlignRight);
            grid->addWidget(edits_[boxOfHalfHour(h)], row, column + 1);
        }
        return grid;
    };

    auto* left = new QVBoxLayout;
    left->addLayout(pricePairs(1));
    auto* grace = new QHBoxLayout;
    grace->addWidget(new QLabel(QStringLiteral("超过时间小于"), this));
    grace->addWidget(edits_[kGraceBox]);
    grace->addWidget(new QLabel(QStringLiteral("分钟,超过时间不计费"), this));
    grace->addStretch();
    left->addLayout(grace);
    auto* perMinute = new QHBoxLayout;
    perMinute->addWidget(cb1);
    perMinute->addSpacing(12);
    perMinute->addWidget(new QLabel(QStringLiteral("每分钟"), this));
    perMinute->addWidget(edits_[kPerMinuteBox]);
    perMinute->addWidget(new QLabel(QStringLiteral("元"), this));
    perMinute->addStretch();
    left->addLayout(perMinute);
    left->addStretch();

    auto* right = new QVBoxLayout;
    right->addLayout(pricePairs(25));
    // The package amounts are kept in the row but not offered.
    auto* packages = new QGridLayout;
    // Hidden boxes still take part in showing and saving, so the amounts of an existing row
    // survive an edit; in a new mode they are saved as 0.
    for (int i = 0; i < 3; ++i) {
        auto* label = new QLabel(QString::fromUtf8(packageCaptions[i]), this);
        packages->addWidget(label, i, 0, Qt::AlignRight);
        packages->addWidget(edits_[50 + i], i, 1);
        label->hide();
        edits_[50 + i]->hide();
    }
    right->addLayout(packages);
    right->addStretch();

    auto* halves = new QHBoxLayout;
    halves->addLayout(left);
    halves->addSpacing(24);
    halves->addLayout(right);

    auto* BitBtn1 = new QPushButton(QStringLiteral("保存"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    auto* BitBtn2 = new QPushButton(QStringLiteral("返回"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    auto* iniButton = new QPushButton(QStringLiteral("ini"), this);
    iniButton->setObjectName(QStringLiteral("ini"));
    iniButton->hide();
    // In a QDialog, Enter in a price box could otherwise press one of these buttons.
    BitBtn1->setAutoDefault(false);
    BitBtn2->setAutoDefault(false);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(halves);
    layout->addLayout(centredButtons({BitBtn1, BitBtn2}));
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(BitBtn1, &QPushButton::clicked, this, &TFormxjssz::saveTimingMode);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    connect(iniButton, &QPushButton::clicked, this, &TFormxjssz::ini);
}

void TFormxjssz::setItems(const QStringList& items) {
    ComboBox2->clear();
    ComboBox2->addItems(items);
    // addItems selects the first entry of an empty box; without this a mode could be saved for an
    // item nobody chose.
    ComboBox2->setCurrentIndex(-1);
}

void TFormxjssz::showMode(const TimingMode& mode) {
    // The match ignores case. An item no longer in the list gives -1, no selection, and saving
    // then asks for one.
    ComboBox2->setCurrentIndex(ComboBox2->findText(mode.sflb, Qt::MatchFixedString));
    // field needs a TimingMode it may change, so the const row is copied.
    TimingMode values = mode;
    for (int n = 1; n <= 53; ++n)
        edits_[n]->setText(numberText(field(values, n)));
    cb1->setChecked(mode.qyf == QStringLiteral("是"));
}

// Stops before box 53: the per-minute price stays, as do the check box and the chosen item.
void TFormxjssz::ini() {
    for (int n = 1; n <= 52; ++n)
        edits_[n]->clear();
}

void TFormxjssz::saveTimingMode() {
    const QString item = ComboBox2->currentText();
    if (item.isEmpty()) {
        showMessage(QStringLiteral("收费项目名称不能为空！"));
        return;
    }
    for (int n = kFirstRequired; n <= kLastRequired; ++n) {
        if (edits_[n]->text().isEmpty()) {
            // Up to 8 the box number is also the half hour, so it can be passed on unconverted.
            showMessage(halfHourCaption(n) + QStringLiteral("不能为空！"));
            edits_[n]->setFocus();
            return;
        }
    }
    // The other boxes are optional. The 0 is put into the box itself, so the loop below finds a
    // number in each.
    for (int n = kLastRequired + 1; n <= 53; ++n) {
        if (edits_[n]->text().isEmpty())
            edits_[n]->setText(QStringLiteral("0"));
    }

    // Every box is checked before anything is written: a number a price column holds, not
    // below 0 (a price below 0 would pay the rider).
    TimingMode mode;
    mode.sflb = item;
    for (int n = 1; n <= 53; ++n) {
        // Collects both kinds of refusal, an unreadable number and one below 0, so that message
        // and focus are handled once.
        QString refused;
        try {
            field(mode, n) = numberFromText(edits_[n]->text());
            if (field(mode, n) < 0)
                refused = boxCaption(n) + QStringLiteral("不能小于0！");
        } catch (const UserError& e) {
            refused = e.text();
        }
        if (!refused.isEmpty()) {
            showMessage(refused);
            edits_[n]->setFocus();
            return;
        }
    }
    mode.qyf = cb1->isChecked() ? QStringLiteral("是") : QStringLiteral("否");

    TimingModeWrite written;
    try {
        written = writeTimingMode(dbhouse->adoacccon, mode);
    } catch (const DbError& e) {
        // The typed prices stay in the boxes and saved is not emitted, so saving can be tried
        // again.
        showDbError(e, {}, QStringLiteral("错误"));
        return;
    }
    // Comes before the ini file, whose failure must not keep the list from showing a row already
    // written.
    emit saved();

    // The last saved mode's per-minute settings, kept in the ini file; no fee reads them.
    globalSettings->strqyfz = cb1->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    globalSettings->strfzje = edits_[kPerMinuteBox]->text();
    try {
        globalSettings->saveSettings();
    } catch (const std::exception& e) {
        // Only reported: the mode is already in the database, so the success message still
        // follows.
        showMessage(QString::fromLocal8Bit(e.what()), QStringLiteral("错误"), MessageIcon::Error);
    }

    if (written == TimingModeWrite::Updated) {
        showMessage(QStringLiteral("修改成功！"));
        accept();
        return;
    }
    showMessage(QStringLiteral("新增成功！"));
    ini(); // ready for the next item's mode
}

void openTimingModeEditor(QWidget* owner, const QStringList& items, const TimingMode* row,
                          const std::function<void()>& onSaved) {
    TFormxjssz editor(owner);
    editor.setItems(items);
    // Must precede showMode, which fills the same boxes. Without a row they stay empty for a new
    // mode.
    editor.ini();
    if (row)
        editor.showMode(*row);
    // An empty std::function would throw when called. A set one may run several times, since the
    // editor stays open after an insert.
    if (onSaved)
        QObject::connect(&editor, &TFormxjssz::saved, onSaved);
    dialogs().runModal(editor);
}
