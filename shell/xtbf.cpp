/*
 * Lets the operator copy the program's data files into a folder and lets the super user put one
 * backup file back. The radio buttons form one choice, which sets the path box that is open for
 * input and whether 备份 and 恢复 go ahead or just ask for a selection. Both operations check the
 * path, work under a busy box and carry a failure out as a Refusal, so its message appears once
 * that box is gone. Success closes the window, while a refusal leaves it open for another try. The
 * file work itself is done by the backup functions on the shared dbhouse.
 */
#include "shell/xtbf.h"

#include "platform/db/dberror.h"
#include "platform/dialogs/dialogs.h"
#include "shell/backup.h"
#include "shell/dbware.h"
#include "shell/namedbutton.h"
#include "shell/qdlj.h"
#include "shell/ts.h"

#include <QApplication>
#include <QButtonGroup>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// The 420 minimum fits the 520 wide group box: with the 36 wide "..." button beside it, 64 remain
// for margins and spacing.
QLineEdit* pathBox(const char* name, QWidget* parent) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setMinimumWidth(420);
    return box;
}

// A message to show once the busy box is closed; empty when the step went through.
struct Refusal {
    // Emptiness is the success flag, so a refusal without a text would pass for success.
    QString text;
    // Failed checks keep None; the DbError handlers pass Information instead.
    MessageIcon icon = MessageIcon::None;
    explicit operator bool() const { return !text.isEmpty(); }
};

// The chosen file is checked to be a sound database of this program before anything is
// replaced.
Refusal restoreFile(const QString& source) {
    // False for a folder as well as for a missing path, so the checks below deal with an existing
    // file.
    if (!QFileInfo(source).isFile())
        return {QStringLiteral("以前备份的路径或文件找不到,不能恢复！")};
    if (backup::isLiveFile(source, *dbhouse))
        return {QStringLiteral("以前备份的路径或文件不对，不能备份！")};
    // Answers two questions at once: whether the file is a backup at all, and which database it
    // belongs to. The dereferences below rely on the empty case having returned.
    const std::optional<backup::Restores> kind = backup::backupKind(source);
    if (!kind)
        return {QStringLiteral("所选文件不是本系统的备份数据文件，不能恢复！")};
    // Just the main database is held back here; a backup of another kind can still be restored
    // while the main one is on a server.
    if (*kind == backup::Restores::MainDatabase && backup::mainOnServer(*dbhouse))
        return {QStringLiteral("所选文件是单机主数据库的备份；本系统的主数据库在数据库服务器上，"
                               "请用数据库服务器自己的备份工具恢复！")};
    try {
        // Reached after all checks have passed. A DbError becomes a Refusal; other exceptions go
        // on to the caller.
        backup::restoreFrom(*dbhouse, source, *kind);
    } catch (const DbError&) {
        return {QStringLiteral("出错!系统恢复数据时,应关闭所有数据表,建议您先退出本系统,再登录进行恢复!"),
                MessageIcon::Information};
    }
    return {};
}

} // namespace

TFormxtbf::TFormxtbf(QWidget* parent)
    : QWidget(parent), RadioButton1(namedRadio(this, "RadioButton1", "备份到系统默认路径")),
      RadioButton2(namedRadio(this, "RadioButton2", "备份到指定路径")),
      RadioButton3(namedRadio(this, "RadioButton3", "数据恢复时需选择的源数据路径")),
      Edit1(pathBox("Edit1", this)), BitBtn4(namedButton(this, "BitBtn4", "...")),
      Edit2(pathBox("Edit2", this)), BitBtn5(namedButton(this, "BitBtn5", "...")),
      BitBtn1(namedButton(this, "BitBtn1", "备份")), BitBtn2(namedButton(this, "BitBtn2", "恢复")),
      BitBtn3(namedButton(this, "BitBtn3", "返回")), Label2(new QLabel(this)) {
    setObjectName(QStringLiteral("TFormxtbf"));
    setWindowTitle(QStringLiteral("数据备份与恢复"));
    setWindowState(Qt::WindowMaximized);
    auto* options = new QButtonGroup(this);
    for (QRadioButton* r : {RadioButton1, RadioButton2, RadioButton3}) {
        options->addButton(r);
        // A change of option toggles two buttons, one off and one on. Testing the flag makes
        // optionChosen run once, for the new choice.
        connect(r, &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                optionChosen();
        });
    }
    for (QPushButton* b : {BitBtn4, BitBtn5})
        b->setFixedWidth(36);
    BitBtn5->hide();
    Edit1->installEventFilter(this);
    Edit2->installEventFilter(this);
    // The button is watched too, because focus can leave the pair from the button as well as from
    // Edit2.
    BitBtn5->installEventFilter(this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setStyleSheet(QStringLiteral("color: blue"));
    Label2->setText(QStringLiteral("主数据库在数据库服务器上，它的备份与恢复请用数据库服务器自己的备份工具；"
                                   "这里只备份与恢复本机的数据文件。"));

    auto* group = new QGroupBox(this);
    // Widgets created with the window as parent move into the group box when its layout takes
    // them.
    auto* grid = new QGridLayout(group);
    auto* Label1 = new QLabel(QStringLiteral("路径:"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    grid->addWidget(Label1, 0, 0);
    grid->addWidget(RadioButton1, 1, 0, 1, 3);
    grid->addWidget(RadioButton2, 2, 0, 1, 3);
    grid->addWidget(Edit1, 3, 0, 1, 2);
    grid->addWidget(BitBtn4, 3, 2);
    grid->addWidget(RadioButton3, 4, 0, 1, 3);
    grid->addWidget(Edit2, 5, 0, 1, 2);
    grid->addWidget(BitBtn5, 5, 2);
    group->setFixedWidth(520);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {BitBtn1, BitBtn2, BitBtn3})
        buttons->addWidget(b);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(40, 30, 40, 30);
    layout->addWidget(group);
    layout->addLayout(buttons);
    layout->addWidget(Label2);
    layout->addStretch();

    // The chooser is a temporary that lives for this one modal call; it is handed Edit1 itself,
    // not a path.
    connect(BitBtn4, &QPushButton::clicked, this, [this] { Tqdljfm(Edit1).exec(); });
    connect(BitBtn5, &QPushButton::clicked, this, &TFormxtbf::chooseRestoreSource);
    connect(BitBtn1, &QPushButton::clicked, this, &TFormxtbf::backupFiles);
    connect(BitBtn2, &QPushButton::clicked, this, &TFormxtbf::restoreFiles);
    connect(BitBtn3, &QPushButton::clicked, this, &QWidget::close);

    // Only the super user restores.
    const bool superUser = isSuperUser(shared.operatorCode);
    // BitBtn5 is left out of the list because its visibility follows the focus, see eventFilter.
    for (QWidget* w : std::initializer_list<QWidget*>{BitBtn2, RadioButton3, Edit2})
        w->setVisible(superUser);
    // The restore source keeps its place while its "..." comes and goes.
    QSizePolicy keep = BitBtn5->sizePolicy();
    // For other operators the whole row is hidden, so no room is kept for the button.
    keep.setRetainSizeWhenHidden(superUser);
    BitBtn5->setSizePolicy(keep);
    // dbhouse is tested first because it is dereferenced for the server question; without it the
    // note stays hidden.
    Label2->setVisible(dbhouse && backup::mainOnServer(*dbhouse));
    // Must come after the toggled connections: this check runs optionChosen, which fills Edit1
    // with the default folder and locks it.
    RadioButton1->setChecked(true);
}

void TFormxtbf::optionChosen() {
    if (RadioButton1->isChecked()) {
        // Written anew whenever this option is chosen, so a folder entered under RadioButton2 is
        // replaced. Going the other way, the default path stays in Edit1 as a starting point.
        Edit1->setText(QDir::toNativeSeparators(backup::defaultFolder()));
        Edit1->setEnabled(false);
        BitBtn4->setEnabled(false);
        Edit2->setEnabled(false);
    } else if (RadioButton2->isChecked()) {
        Edit1->setEnabled(true);
        BitBtn4->setEnabled(true);
        Edit2->setEnabled(false);
        Edit1->setFocus();
    } else {
        // Enabled before the focus is set, since a disabled box can't take it. The focus then
        // brings up BitBtn5 through eventFilter.
        Edit2->setEnabled(true);
        Edit2->setFocus();
        Edit1->setEnabled(false);
    }
}

// The backup folder box takes digits, letters and Backspace; any other key is dropped with a
// beep, so a folder with separators comes from the chooser. The "..." of the restore source
// shows while its box has the focus.
bool TFormxtbf::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Edit1 && event->type() == QEvent::KeyPress) {
        const QString text = static_cast<QKeyEvent*>(event)->text();
        // Keys without text, such as the arrows, skip the loop and pass. "D" passes too, while ":"
        // or "\" is stopped.
        for (QChar c : text) {
            if (!c.isLetterOrNumber() && c != u'\b') {
                dialogs().beep();
                // Returning true ends the event here, so the box never sees the key.
                return true;
            }
        }
    } else if (event->type() == QEvent::FocusIn && watched == Edit2) {
        BitBtn5->setVisible(Edit2->isVisible());
    } else if (event->type() == QEvent::FocusOut && (watched == Edit2 || watched == BitBtn5)) {
        // When FocusOut arrives, focusWidget() already names the new holder. Moving from Edit2 to
        // its "..." therefore keeps the button on screen long enough to be clicked.
        const QWidget* now = QApplication::focusWidget();
        if (now != Edit2 && now != BitBtn5)
            BitBtn5->hide();
    }
    return QWidget::eventFilter(watched, event);
}

void TFormxtbf::chooseRestoreSource() {
    const QString file =
        dialogs().openFile(QStringLiteral("选择需恢复的备份数据文件"), backup::defaultFolder(),
                           QStringLiteral("数据库文件 (*.sqlite3);;sqlite3文件 (*.sqlite3)"));
    // An empty result, as when no file is picked, keeps the path already in the box.
    if (!file.isEmpty())
        Edit2->setText(QDir::toNativeSeparators(file));
    // The button returns the next time Edit2 gains the focus.
    BitBtn5->hide();
}

void TFormxtbf::backupFiles() {
    // With this option the choice concerns a restore source, so Edit1 is not taken as a backup
    // target.
    if (RadioButton3->isChecked()) {
        showMessage(QStringLiteral("请您先选择备份路径！"));
        return;
    }
    const QString folder = backup::pathOf(Edit1->text());
    // Declared outside the block so that it outlives the busy box, which closes at the end of the
    // block.
    Refusal refusal;
    {
        BusyScope busy(QStringLiteral("系统正在进行数据备份,请稍候..."));
        // An empty path, a missing one and a path to a file all end in the same refusal.
        if (folder.isEmpty() || !QFileInfo(folder).isDir()) {
            refusal = {QStringLiteral("路径不存在，不能备份！")};
        } else if (backup::isDataFolder(folder, *dbhouse)) {
            // The folder holding the live data can't also be the target of its own copies.
            refusal = {QStringLiteral("备份路径不对，不能备份！")};
        } else {
            try {
                backup::backupTo(*dbhouse, folder);
            } catch (const DbError&) {
                refusal = {QStringLiteral("数据备份出错，请确定退出了所有应用程序！"),
                           MessageIcon::Information};
            }
        }
    }
    if (refusal) {
        showMessage(refusal.text, QStringLiteral("提示"), refusal.icon);
        return;
    }
    showMessage(QStringLiteral("数据备份完毕"), QStringLiteral("提示"), MessageIcon::Information);
    close();
}

void TFormxtbf::restoreFiles() {
    // Checked again here although the button is hidden from others, so the rule doesn't rest on
    // visibility alone.
    if (!isSuperUser(shared.operatorCode))
        return;
    const QString source = backup::pathOf(Edit2->text());
    // A path left in Edit2 is not enough: after a switch back to RadioButton1 the operator is
    // asked to choose again.
    if (!RadioButton3->isChecked() || source.isEmpty()) {
        showMessage(QStringLiteral("请您先选择需恢复的源数据路径！"));
        return;
    }
    // Any answer but Yes stops here, before a file is looked at or replaced.
    if (dialogs().messageBox(
            QStringLiteral("您确定要恢复数据吗?数据如果被恢复,则原有的数据将被覆盖,且不可重新恢复!"),
            QStringLiteral("提示"), MessageButtons::YesNo, MessageIcon::Question) != Answer::Yes)
        return;
    Refusal refusal;
    {
        BusyScope busy(QStringLiteral("系统正在进行数据恢复,请稍候..."));
        // The source is checked after the confirmation, so a wrong path is reported once Yes has
        // been given.
        refusal = restoreFile(source);
    }
    if (refusal) {
        showMessage(refusal.text, QStringLiteral("提示"), refusal.icon);
        return;
    }
    showMessage(QStringLiteral("数据已经恢复!"), QStringLiteral("提示"), MessageIcon::Information);
    close();
}
