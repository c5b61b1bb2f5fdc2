/*
 * Grants menu items to one operator at a time and takes them back. The code in ComboBox1 is the
 * key: a change of it reloads that operator's name and the grants in DBGrid3. The current group in
 * DBGrid1 decides the items in DBGrid2, and a double-click or a button passes the current row to
 * the grants functions, after which DBGrid3 is read again from the database. The list that last
 * had the focus decides which buttons are enabled and, through last_, what BitBtn1 grants.
 * Database work runs inside guarded().
 */
#include "shell/yhsqgl.h"

#include "platform/db/query.h"
#include "platform/dialogs/dialogs.h"
#include "platform/grid/querygrid.h"
#include "platform/grid/textlength.h"
#include "shell/dbware.h"
#include "shell/formparts.h"
#include "shell/grants.h"
#include "shell/guarded.h"
#include "shell/namedbutton.h"
#include "shell/sharedstate.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolTip>
#include <QVBoxLayout>

namespace {

// Builds a list of one column without headers. The 240 is just a starting width, as the last
// section stretches over the whole grid.
QueryGrid* list(QWidget* parent, const char* name, const char* field, const char* hint) {
    auto* grid = new QueryGrid(parent);
    grid->setObjectName(QString::fromLatin1(name));
    grid->setColumns({{QString::fromLatin1(field), QString(), 240}});
    grid->horizontalHeader()->hide();
    grid->horizontalHeader()->setStretchLastSection(true);
    grid->verticalHeader()->hide();
    // Read as UTF-8 because the hints are Chinese, whereas the object and field names are plain
    // ASCII.
    grid->setToolTip(QString::fromUtf8(hint));
    grid->setToolTipDuration(4000);
    return grid;
}

} // namespace

Tyhsqglfm::Tyhsqglfm(QWidget* parent)
    : QWidget(parent), ComboBox1(formparts::choiceBox("ComboBox1", this, {}, true)),
      Edit1(new QLineEdit(this)),
      DBGrid1(list(this, "DBGrid1", "ownercname", "双击此框一项，此功能所有子项被选中")),
      DBGrid2(list(this, "DBGrid2", "funccname", "双击此框一项，该功能即被选择")),
      DBGrid3(list(this, "DBGrid3", "funccname", "双击此框一项，该功能既被撤消")),
      BitBtn1(namedButton(this, "BitBtn1", "&S  授 权 ")),
      BitBtn2(namedButton(this, "BitBtn2", "&A 全部授权")),
      BitBtn3(namedButton(this, "BitBtn3", " 撤 消   &Q")),
      BitBtn4(namedButton(this, "BitBtn4", "全部撤消 &N")),
      Label1(formparts::namedLabel("Label1", QStringLiteral("主要功能"), this)),
      Label2(formparts::namedLabel("Label2", QStringLiteral("相关子功能"), this)),
      Label3(formparts::namedLabel("Label3", QStringLiteral("当前使用功能"), this)),
      hintPalette_(QToolTip::palette()) {
    setWindowTitle(QStringLiteral("用户授权管理"));
    // The hints of the lists stand out while the window is open.
    QPalette hints = hintPalette_;
    // The tooltip palette belongs to the whole application, so hintPalette_ keeps the earlier one
    // for the destructor to put back.
    hints.setColor(QPalette::ToolTipBase, QColor(221, 26, 99));
    hints.setColor(QPalette::ToolTipText, Qt::white);
    QToolTip::setPalette(hints);

    holdToLength(ComboBox1, 8);
    ComboBox1->setMinimumWidth(140);
    ComboBox1->lineEdit()->installEventFilter(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    // They stay disabled until a list gains the focus, see entered(). mayGrant also reads the
    // state of BitBtn1, so this start value counts as "not allowed yet".
    for (QPushButton* b : {BitBtn1, BitBtn2, BitBtn3, BitBtn4})
        b->setEnabled(false);
    QPushButton* close = namedButton(this, "BitBtn5", "关闭[&C]");
    QPushButton* help = namedButton(this, "BitBtn6", "帮助&H");

    auto* title = new QLabel(QStringLiteral("用户授权管理"), this);
    QFont big = title->font();
    big.setPointSize(big.pointSize() + 6);
    big.setBold(true);
    title->setFont(big);
    title->setAlignment(Qt::AlignCenter);
    auto* who = new QHBoxLayout;
    who->addWidget(new QLabel(QStringLiteral("代号"), this));
    who->addWidget(ComboBox1);
    who->addSpacing(20);
    who->addWidget(new QLabel(QStringLiteral("姓名"), this));
    who->addWidget(Edit1);
    who->addStretch();
    auto* lists = new QGridLayout;
    lists->addWidget(Label1, 0, 0);
    lists->addWidget(Label2, 0, 1);
    lists->addWidget(Label3, 0, 3);
    lists->addWidget(DBGrid1, 1, 0);
    lists->addWidget(DBGrid2, 1, 1);
    auto* buttons = new QVBoxLayout;
    buttons->addStretch();
    for (QPushButton* b : {BitBtn1, BitBtn2, BitBtn3, BitBtn4})
        buttons->addWidget(b);
    buttons->addStretch();
    // Column 2 holds the buttons between the items and the grants, which is why the headings skip
    // from column 1 to 3.
    lists->addLayout(buttons, 1, 2);
    lists->addWidget(DBGrid3, 1, 3);
    auto* bottom = new QHBoxLayout;
    auto* note = new QLabel(QStringLiteral("注：权限设置好后，请重新登录系统！"), this);
    note->setStyleSheet(QStringLiteral("color: red"));
    bottom->addWidget(note);
    bottom->addStretch();
    bottom->addWidget(help);
    bottom->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(title);
    layout->addLayout(who);
    layout->addLayout(lists, 1);
    layout->addLayout(bottom);

    for (QueryGrid* grid : {DBGrid1, DBGrid2, DBGrid3})
        grid->installEventFilter(this);
    connect(ComboBox1, &QComboBox::currentTextChanged, this, &Tyhsqglfm::codeChanged);
    // Moving to another group refills the item list, so DBGrid2 follows the current row of
    // DBGrid1.
    connect(DBGrid1, &DataGrid::currentRecordChanged, this, &Tyhsqglfm::openItems);
    // True marks a double-click here and in grantItem, and makes mayGrant explain a refusal. In
    // revokeOne the flag means the opposite, true for the button.
    connect(DBGrid1, &DataGrid::recordDoubleClicked, this, [this] { grantGroup(true); });
    connect(DBGrid2, &DataGrid::recordDoubleClicked, this, [this] { grantItem(true); });
    connect(DBGrid3, &DataGrid::recordDoubleClicked, this, [this] { revokeOne(false); });
    // The click doesn't say which list is meant, so last_ does: after a visit to DBGrid2 it grants
    // one item, after DBGrid1 the whole group. After DBGrid3 nothing happens.
    connect(BitBtn1, &QPushButton::clicked, this, [this] {
        if (last_ == List::Groups)
            grantGroup(false);
        else if (last_ == List::Items)
            grantItem(false);
    });
    connect(BitBtn2, &QPushButton::clicked, this, &Tyhsqglfm::grantAll);
    connect(BitBtn3, &QPushButton::clicked, this, [this] { revokeOne(true); });
    connect(BitBtn4, &QPushButton::clicked, this, &Tyhsqglfm::revokeAll);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    connect(help, &QPushButton::clicked, this, &formparts::openHelp);
    // Runs last because it relies on the connections above: setting the first code there loads the
    // name and the grants through codeChanged.
    FormShow();
}

Tyhsqglfm::~Tyhsqglfm() {
    // Without this the red hints would stay in the rest of the program after the window is gone.
    QToolTip::setPalette(hintPalette_);
}

// Opens on the first operator, with the catalogue and that operator's grants.
void Tyhsqglfm::FormShow() {
    ComboBox1->setFocus();
    guarded([this] {
        Database& db = dbhouse->adoacccon;
        QStringList codes;
        Query q(db, QStringLiteral("select loginuser,dm from userk order by iid"));
        q.exec();
        while (q.next())
            codes << q.text(QStringLiteral("dm"));
        {
            // Filling an empty combo box selects its first entry, which would start codeChanged
            // too early. Clearing the text under the same block makes the later setEditText a real
            // change: with 01 and 02 loaded, setting 01 over an already selected 01 would signal
            // nothing.
            const QSignalBlocker quiet(ComboBox1);
            ComboBox1->addItems(codes);
            ComboBox1->setEditText(QString());
        }
        // Opened before openItems, which reads the current group from it.
        DBGrid1->open(db, QStringLiteral("select * from fcd order by iid"));
        // Called directly, so the first filling of DBGrid2 doesn't depend on open() signalling a
        // current row.
        openItems();
        // With no operators the box stays empty and no grants are loaded.
        if (!codes.isEmpty())
            ComboBox1->setEditText(codes.first().trimmed());
    });
}

// Trimmed, so that blanks around a stored or typed code don't spoil the comparison in the queries.
QString Tyhsqglfm::code() const {
    return ComboBox1->currentText().trimmed();
}

void Tyhsqglfm::codeChanged() {
    // An empty code would turn the search below into a bare "%", which matches any operator.
    if (ComboBox1->currentText().isEmpty())
        return;
    guarded([this] {
        loadGrants();
        Query q(dbhouse->adoacccon,
                QStringLiteral("select loginuser,dm from userk where dm like :tj order by iid"));
        // A prefix search, so a partly typed code already shows a name: "0" finds whichever of 01
        // and 02 has the lower iid. loadGrants compares the whole code instead.
        q.bind(QStringLiteral("tj"), code() + u'%');
        q.exec();
        // No match clears the name, so that of the previous operator doesn't stay beside a new
        // code.
        Edit1->setText(q.next() ? q.text(QStringLiteral("loginuser")) : QString());
    });
    // Set on the viewport because that is the part of a grid the rows are drawn on.
    DBGrid1->viewport()->setCursor(Qt::PointingHandCursor);
    DBGrid2->viewport()->setCursor(Qt::PointingHandCursor);
}

void Tyhsqglfm::loadGrants() {
    const QString user = code();
    // In yhqxb the column loginuser is matched against the operator's code, while codeChanged
    // reads the column of that name in userk as the operator's name.
    DBGrid3->open(dbhouse->adoacccon, QStringLiteral("select * from yhqxb where loginuser= :tj order by iid"),
                  [user](Query& q) { q.bind(QStringLiteral("tj"), user); });
}

// The items of the current group.
void Tyhsqglfm::openItems() {
    // ownerename links the two tables: the value in the current fcd row selects the scd rows. It
    // is read first and captured by value for the query.
    const QString group = DBGrid1->text(QStringLiteral("ownerename"));
    guarded([this, group] {
        DBGrid2->open(dbhouse->adoacccon,
                      QStringLiteral("select * from scd where ownerename= :ownerename order by iid"),
                      [group](Query& q) { q.bind(QStringLiteral("ownerename"), group); });
    });
}

// Granting and revoking exclude each other: after the first call exactly one pair of buttons is
// enabled.
void Tyhsqglfm::setButtons(bool granting) {
    BitBtn1->setEnabled(granting);
    BitBtn2->setEnabled(granting);
    BitBtn3->setEnabled(!granting);
    BitBtn4->setEnabled(!granting);
}

// Called when a list gains the focus. If none of the conditions holds, for instance with no code
// in the box, the buttons keep their state.
void Tyhsqglfm::entered(List list) {
    const bool coded = !ComboBox1->currentText().isEmpty();
    if (list == List::Groups && DBGrid3->isOpen() && coded)
        setButtons(true);
    else if (list == List::Items && coded)
        setButtons(true);
    else if (list == List::Grants && DBGrid1->isOpen())
        setButtons(false);
    // Set whether or not the buttons changed, so the red heading and the action of BitBtn1 agree
    // on the list.
    last_ = list;
    Label1->setStyleSheet(list == List::Groups ? QStringLiteral("color: red")
                                               : QStringLiteral("color: black"));
    Label2->setStyleSheet(list == List::Items ? QStringLiteral("color: red")
                                              : QStringLiteral("color: black"));
    Label3->setStyleSheet(list == List::Grants ? QStringLiteral("color: red")
                                               : QStringLiteral("color: black"));
}

// An enabled BitBtn1 stands for "a grant list was entered with a code present". The first press of
// a double-click gives the list the focus, so entered() has run by the time this is asked.
bool Tyhsqglfm::mayGrant(bool fromDoubleClick) const {
    if (DBGrid1->hasRecords() && BitBtn1->isEnabled() && !code().isEmpty())
        return true;
    // A double-click can come at any time and gets an answer; from the button the refusal is
    // silent.
    if (fromDoubleClick)
        showMessage(QStringLiteral("没有选择权限等级，操作无效!"), QStringLiteral("提示"),
                    MessageIcon::Error);
    return false;
}

void Tyhsqglfm::grantGroup(bool fromDoubleClick) {
    if (!mayGrant(fromDoubleClick))
        return;
    guarded([this] {
        // Grants the items of the current group. If this throws, the reload is skipped and DBGrid3
        // keeps its rows.
        grants::grantGroup(dbhouse->adoacccon, code(), DBGrid1->text(QStringLiteral("ownerename")));
        loadGrants();
    });
}

void Tyhsqglfm::grantItem(bool fromDoubleClick) {
    // mayGrant looks at the groups alone, and a group may have no items, so the item list needs
    // its own test.
    if (!mayGrant(fromDoubleClick) || !DBGrid2->hasRecords())
        return;
    guarded([this] {
        // The item is named by its group and its own funcename together, both taken from the
        // current rows.
        grants::grantItem(dbhouse->adoacccon, code(), DBGrid1->text(QStringLiteral("ownerename")),
                          DBGrid2->text(QStringLiteral("funcename")));
        loadGrants();
    });
}

// Looks at the code in the box, the operator being changed, and not at the one who is logged in.
bool Tyhsqglfm::refuseSuperUser() const {
    if (!isSuperUser(code()))
        return false;
    showMessage(QStringLiteral("超级用户不能修改!"));
    return true;
}

// The super user's grants are kept from the buttons only; a double-click removes any row.
void Tyhsqglfm::revokeOne(bool fromButton) {
    // The order matters: for a double-click the second test isn't run, so its message doesn't
    // appear either.
    if (fromButton && refuseSuperUser())
        return;
    if (!DBGrid3->hasRecords())
        return;
    guarded([this] {
        // The iid of the current row picks out a single grant, so the operator's code isn't
        // needed.
        grants::revokeGrant(dbhouse->adoacccon, DBGrid3->integer(QStringLiteral("iid")));
        // The operator hasn't changed, so repeating the open query is enough.
        DBGrid3->reopen();
    });
}

void Tyhsqglfm::grantAll() {
    // A code is all that's needed: unlike the other grants, this one uses no current row and so
    // doesn't go through mayGrant.
    if (code().isEmpty())
        return;
    guarded([this] {
        grants::grantAll(dbhouse->adoacccon, code());
        loadGrants();
    });
}

void Tyhsqglfm::revokeAll() {
    if (refuseSuperUser())
        return;
    guarded([this] {
        grants::revokeAll(dbhouse->adoacccon, code());
        // Reached after revokeAll has returned; an exception from it skips both the message and
        // the reload.
        showMessage(QStringLiteral("用户权限删除成功！"));
        loadGrants();
    });
}

bool Tyhsqglfm::eventFilter(QObject* watched, QEvent* event) {
    // Turns the focus of a list into its List value for entered(). The event is passed on below in
    // any case, so the grids still handle their own focus.
    if (event->type() == QEvent::FocusIn) {
        if (watched == DBGrid1)
            entered(List::Groups);
        else if (watched == DBGrid2)
            entered(List::Items);
        else if (watched == DBGrid3)
            entered(List::Grants);
    } else if (event->type() == QEvent::FocusOut && watched == ComboBox1->lineEdit() &&
               !ComboBox1->currentText().isEmpty()) {
        guarded([this] { loadGrants(); });
    }
    return QWidget::eventFilter(watched, event);
}
