/*
 * Shows the settings held in globalSettings and stores edits back group by group. The constructor
 * lays out the groups, connects the buttons and ends with FormShow, which copies the settings into
 * the boxes. BitBtn1Click checks and stores the header and receipt settings together and closes
 * the window after a successful write; the other save buttons go through saveSetting, which
 * handles one field and leaves the window open. Both ways end in save(), which writes all settings
 * out and reports a failure.
 */
#include "shell/cssz.h"

#include "platform/dialogs/dialogs.h"
#include "platform/text/displaytext.h"
#include "shell/formparts.h"
#include "shell/global.h"
#include "shell/helpers.h"
#include "shell/namedbutton.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <exception>

namespace {

using yesno::no;
using yesno::yes;

// A row of the form: the box, then the widgets after it.
QHBoxLayout* row(std::initializer_list<QWidget*> widgets) {
    // The layout has no parent yet. The addRow or addLayout call that receives it takes ownership,
    // so a result that is not added anywhere would leak.
    auto* line = new QHBoxLayout;
    for (QWidget* w : widgets)
        line->addWidget(w);
    // The stretch takes up the spare width, so the widgets stay together at the left.
    line->addStretch();
    return line;
}

// Writes the file; a write the system refuses is shown, and the save reports no success.
bool save() {
    // Exceptions stop here because the callers are click handlers, and Qt does not support an
    // exception escaping through its event loop. The callers look at the result instead and skip
    // their success message on false.
    try {
        globalSettings->saveSettings();
        return true;
    } catch (const std::exception& e) {
        showMessage(QString::fromLocal8Bit(e.what()), applicationTitle(), MessageIcon::Error);
        return false;
    }
}

// One setting of a group: refused when empty (unless it may be), else assigned and written.
void saveSetting(const QString& typed, QString TGlobal::*setting, const char* whenEmpty, const char* saved) {
    // A null whenEmpty means that the setting may be empty; otherwise it is the message shown on
    // refusal, and the setting keeps its old value.
    if (whenEmpty && typed.isEmpty()) {
        showMessage(QString::fromUtf8(whenEmpty));
        return;
    }
    // The pointer to member picks the TGlobal field, which lets one routine serve four buttons.
    // The field is set before the write because saveSettings takes its values from globalSettings.
    globalSettings->*setting = typed;
    if (save())
        showMessage(QString::fromUtf8(saved));
}

} // namespace

bool isCopiesSetting(const QString& text) {
    // Digits alone, as the refusal says: no sign.
    const QString trimmed = text.trimmed();
    // The parse comes first because front() needs a text with at least one character. " 2 " is
    // trimmed to "2" and accepted, "-1" fails the range test, and "-0" is refused for its first
    // character even where it counts as 0.
    const std::optional<int> copies = wholeNumber(trimmed);
    return copies && *copies >= 0 && trimmed.front().isDigit();
}

TFormcssz::TFormcssz(QWidget* parent)
    : QWidget(parent), Edit1(formparts::box("Edit1", this)),
      ComboBox1(formparts::choiceBox("ComboBox1", this, {yes, no}, true)),
      Edit2(formparts::box("Edit2", this)), cbb1(formparts::checkBox("cbb1", "启用发短信功能", this)),
      Edit43(formparts::box("Edit43", this)), Edit51(formparts::box("Edit51", this)),
      ComboBox2(formparts::choiceBox("ComboBox2", this, {yes, no}, true)),
      ComboBox3(formparts::choiceBox("ComboBox3", this, {yes, no}, true)) {
    setWindowTitle(QStringLiteral("参数设置"));
    Edit1->setMinimumWidth(320);
    formparts::holdToColumn(Edit1, "tb_fyksbb", "sydw"); // the receipts print it
    Edit2->setFixedWidth(100);
    Edit43->setFixedWidth(100);
    Edit51->setMinimumWidth(420);

    QGroupBox* header = formparts::group("", this, nullptr, "GroupBox1");
    auto* headerRow = new QHBoxLayout(header);
    headerRow->addWidget(new QLabel(QStringLiteral("报表抬头设置："), header));
    headerRow->addWidget(Edit1, 1);

    QGroupBox* receipts = formparts::group("启用刷卡就打印票据功能", this, nullptr, "GroupBox2");
    auto* receiptForm = new QFormLayout(receipts);
    receiptForm->addRow(QStringLiteral("刷卡打印票据"), row({ComboBox1}));
    receiptForm->addRow(QStringLiteral("打印份数"), row({Edit2}));
    QPushButton* BitBtn1 = namedButton(this, "BitBtn1", "保存");

    QGroupBox* sms = formparts::group("发短信的参数设置", this, nullptr, "GroupBox3");
    QPushButton* BitBtn41 = namedButton(sms, "BitBtn41", "保存");
    QPushButton* BitBtn44 = namedButton(sms, "BitBtn44", "保存");
    auto* smsForm = new QFormLayout(sms);
    smsForm->addRow(cbb1);
    smsForm->addRow(
        QStringLiteral("串口设置"),
        row({Edit43, new QLabel(QStringLiteral("注：0为红外接口，1,2,3,...为串口"), sms), BitBtn41}));
    smsForm->addRow(QStringLiteral("短信广告："), row({Edit51, BitBtn44}));

    // Item lending is switched in the ini file only; its group stays hidden.
    QGroupBox* lending = formparts::group("是否启用物品借出归还管理", this, nullptr, "GroupBox4");
    QPushButton* BitBtn3 = namedButton(lending, "BitBtn3", "保存");
    auto* lendingForm = new QFormLayout(lending);
    lendingForm->addRow(QStringLiteral("是否启用"), row({ComboBox2, BitBtn3}));
    lending->hide();

    QGroupBox* drawer = formparts::group("启用开钱箱功能设置", this, nullptr, "GroupBox5");
    QPushButton* BitBtn4 = namedButton(drawer, "BitBtn4", "保存");
    auto* drawerForm = new QFormLayout(drawer);
    drawerForm->addRow(QStringLiteral("是否启用"), row({ComboBox3, BitBtn4}));

    QPushButton* BitBtn2 = namedButton(this, "BitBtn2", "返回");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(header);
    layout->addWidget(receipts);
    // This button stands below both groups, not inside one, because its handler saves the header
    // as well as the receipt settings.
    layout->addLayout(row({BitBtn1}));
    layout->addWidget(sms);
    layout->addWidget(lending);
    layout->addWidget(drawer);
    layout->addStretch();
    layout->addLayout(row({BitBtn2}));

    connect(BitBtn1, &QPushButton::clicked, this, &TFormcssz::BitBtn1Click);
    connect(BitBtn41, &QPushButton::clicked, this, &TFormcssz::BitBtn41Click);
    connect(BitBtn44, &QPushButton::clicked, this, &TFormcssz::BitBtn44Click);
    connect(BitBtn3, &QPushButton::clicked, this, &TFormcssz::BitBtn3Click);
    connect(BitBtn4, &QPushButton::clicked, this, &TFormcssz::BitBtn4Click);
    connect(BitBtn2, &QPushButton::clicked, this, &QWidget::close);
    // clicked, unlike toggled, is not emitted by setChecked, so filling the form in FormShow does
    // not write strfdxr. Just the operator's own click does.
    connect(cbb1, &QCheckBox::clicked, this, [this](bool ticked) {
        globalSettings->strfdxr = ticked ? QStringLiteral("Y") : QStringLiteral("N");
    });
    FormShow();
}

void TFormcssz::FormShow() {
    const TGlobal& s = *globalSettings;
    Edit1->setText(s.strsydw);
    ComboBox1->setEditText(s.strdyr);
    // Anything but "N" shows as ticked, so a setting that was never stored counts as switched on.
    cbb1->setChecked(s.strfdxr != QLatin1StringView("N"));
    Edit43->setText(s.icom);
    Edit51->setText(s.strdxgg);
    ComboBox2->setEditText(s.strghf);
    // setEditText puts the stored text into the box as it is, without choosing an item, so a value
    // other than the two choices stays visible.
    ComboBox3->setEditText(s.strkqx);
    Edit2->setText(s.strjdyfs);
}

void TFormcssz::BitBtn1Click() {
    globalSettings->strsydw = Edit1->text();
    const QString print = ComboBox1->currentText();
    // The box can hold typed text as well as a chosen item, so the text itself is compared with
    // the two allowed words.
    if (print != yes && print != no) {
        showMessage(QStringLiteral("刷卡是否打票据，只能选择“是”和“否”"));
        return;
    }
    // The receipts print this many copies; a text that is no such number would fail there.
    if (!isCopiesSetting(Edit2->text())) {
        showMessage(QStringLiteral("打印份数只能输入0或正整数！"));
        Edit2->setFocus();
        return;
    }
    // Both receipt settings are assigned after both checks, so a refused entry changes neither of
    // them. The count is stored trimmed: " 2 " becomes "2".
    globalSettings->strdyr = print;
    globalSettings->strjdyfs = Edit2->text().trimmed();
    // save() has already shown the error. The window stays open with the entries in place, so the
    // operator can try again.
    if (!save())
        return;
    showMessage(QStringLiteral("保存成功！"));
    close();
}

void TFormcssz::BitBtn41Click() {
    saveSetting(Edit43->text(), &TGlobal::icom, "串口不能为空！", "设置成功！");
}

void TFormcssz::BitBtn44Click() {
    // nullptr lets an empty text through, which is how the advertisement is removed.
    saveSetting(Edit51->text(), &TGlobal::strdxgg, nullptr, "设置成功！");
}

void TFormcssz::BitBtn3Click() {
    saveSetting(ComboBox2->currentText(), &TGlobal::strghf, "是否启用不能为空！", "保存成功！");
}

void TFormcssz::BitBtn4Click() {
    saveSetting(ComboBox3->currentText(), &TGlobal::strkqx, "是否启用不能为空!", "保存成功!");
}
