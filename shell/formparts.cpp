/*
 * Builds the standard controls of the windows and puts them into layouts. The wide, fixed and
 * password boxes all start from box, which sets the name and the read-only state, and then add
 * their own width, echo or length limit. Each control belongs to the parent passed in, which
 * deletes it. Object names are read as Latin-1 but char captions as UTF-8, so Chinese text fits
 * only as a caption.
 */
#include "shell/formparts.h"

#include "platform/choicebox.h"
#include "platform/db/query.h"
#include "platform/dialogs/dialogs.h"
#include "platform/grid/textlength.h"
#include "platform/paths.h"
#include "platform/readonlybox.h"
#include "platform/text/displaytext.h"
#include "shell/dbware.h"
#include "shell/namedbutton.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace formparts {

QLineEdit* box(const char* name, QWidget* parent, bool readOnly) {
    auto* b = new QLineEdit(parent);
    b->setObjectName(QString::fromLatin1(name));
    setBoxReadOnly(b, readOnly);
    return b;
}

QLineEdit* wideBox(const char* name, QWidget* parent, int maxLength, bool readOnly) {
    QLineEdit* b = box(name, parent, readOnly);
    b->setMinimumWidth(180);
    holdToLength(b, maxLength);
    return b;
}

QLineEdit* fixedBox(const char* name, QWidget* parent, int width, int maxLength) {
    QLineEdit* b = box(name, parent);
    b->setFixedWidth(width);
    holdToLength(b, maxLength);
    return b;
}

QLineEdit* passwordBox(const char* name, QWidget* parent, int maxLength) {
    QLineEdit* b = box(name, parent);
    b->setEchoMode(QLineEdit::Password);
    b->setAttribute(Qt::WA_InputMethodEnabled, false);
    holdToLength(b, maxLength);
    return b;
}

// The main database is asked first; a length of 0 or less there sends the question to the scratch
// file. While dbhouse is null the box is left as it was.
void holdToColumn(QWidget* box, const char* table, const char* column) {
    if (!dbhouse)
        return;
    const QString t = QString::fromLatin1(table);
    const QString c = QString::fromLatin1(column);
    const int length = dbhouse->adoacccon.textLength(t, c);
    holdToLength(box, length > 0 ? length : dbhouse->bdado.textLength(t, c));
}

QComboBox* choiceBox(const char* name, QWidget* parent, const QStringList& items, bool editable) {
    auto* c = new ChoiceBox(parent);
    c->setObjectName(QString::fromLatin1(name));
    c->setEditable(editable);
    // The default policy would append typed text to the list when Enter is pressed.
    if (editable)
        c->setInsertPolicy(QComboBox::NoInsert);
    c->addItems(items);
    c->setMinimumWidth(90);
    return c;
}

QCheckBox* checkBox(const char* name, const char* caption, QWidget* parent) {
    auto* c = new QCheckBox(QString::fromUtf8(caption), parent);
    c->setObjectName(QString::fromLatin1(name));
    return c;
}

QLabel* label(const char* text, QWidget* parent) {
    return new QLabel(QString::fromUtf8(text), parent);
}

QLabel* namedLabel(const char* name, const QString& text, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    return l;
}

QLabel* hint(const QString& text, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    l->setStyleSheet(QStringLiteral("color: red"));
    return l;
}

QLabel* note(const char* text, QWidget* parent) {
    QLabel* l = label(text, parent);
    l->setStyleSheet(QStringLiteral("color: blue"));
    return l;
}

QGroupBox* group(const char* title, QWidget* parent, QLayout* content, const char* name) {
    auto* g = new QGroupBox(QString::fromUtf8(title), parent);
    if (name)
        g->setObjectName(QString::fromLatin1(name));
    if (content)
        g->setLayout(content);
    return g;
}

void addButtons(QBoxLayout* row, const QList<QPushButton*>& buttons) {
    for (QPushButton* b : buttons)
        row->addWidget(b);
    // The stretch takes the spare width. A second call for the same row would put its buttons
    // behind this stretch, away from the first ones.
    row->addStretch();
}

QHBoxLayout* buttonRow(const QList<QPushButton*>& buttons) {
    auto* row = new QHBoxLayout;
    addButtons(row, buttons);
    return row;
}

void addRow(QGridLayout* grid, const QString& caption, QWidget* field, const QString& note) {
    // An empty grid layout already reports one row, so without the test the first field would land
    // in row 1. With it the fields take rows 0, 1, 2 and so on.
    const int row = grid->count() == 0 ? 0 : grid->rowCount();
    QWidget* parent = field->parentWidget();
    grid->addWidget(new QLabel(caption, parent), row, 0, Qt::AlignRight);
    grid->addWidget(field, row, 1);
    if (!note.isEmpty())
        grid->addWidget(new QLabel(note, parent), row, 2);
}

QAction* closeItem(const char* name, QWidget* window) {
    auto* item = new QAction(QStringLiteral("返回"), window);
    item->setObjectName(QString::fromLatin1(name));
    item->setShortcut(Qt::Key_Escape);
    // Esc acts only while the focus is in this window or one of its child widgets, so that several
    // open windows do not compete for the key.
    item->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    // Adding the action makes the shortcut work and also fills the menu: the policy below shows
    // the window's actions on a right click.
    window->addAction(item);
    window->setContextMenuPolicy(Qt::ActionsContextMenu);
    QObject::connect(item, &QAction::triggered, window, &QWidget::close);
    return item;
}

void openHelp() {
    const QString folder = paths::inProgramFolder(QStringLiteral("操作说明"));
    const QString guide = QDir(folder).filePath(QStringLiteral("操作说明.html"));
    // The guide is tried only when the folder did not open and the file exists; the first success
    // ends the call.
    if (dialogs().openExternally(folder) || (QFileInfo::exists(guide) && dialogs().openExternally(guide)))
        return;
    showMessage(QStringLiteral("没有找到能打开帮助的程序。操作说明在：\n%1")
                    .arg(QDir::toNativeSeparators(QFileInfo::exists(guide) ? guide : folder)),
                QStringLiteral("帮助"));
}

QPushButton* helpButton(const char* name, QWidget* parent) {
    QPushButton* help = namedButton(parent, name, "帮助&H");
    QObject::connect(help, &QPushButton::clicked, &openHelp);
    return help;
}

double numberOrZero(const QLineEdit* box) {
    // Blanks alone count as empty and give 0; other text goes to numberFromText as it stands.
    return box->text().trimmed().isEmpty() ? 0 : numberFromText(box->text());
}

void fillOperatorBox(QComboBox* box, Database& db) {
    // Cleared first, so a second fill does not double the names. "所有" goes in before the query
    // runs, which keeps it at index 0.
    box->clear();
    box->addItem(QStringLiteral("所有"));
    Query q(db, QStringLiteral("select loginuser from userk order by loginuser"));
    q.exec();
    while (q.next())
        box->addItem(q.text(QStringLiteral("loginuser")));
    box->setCurrentIndex(0);
}

} // namespace formparts
