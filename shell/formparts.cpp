#include "shell/formparts.h"

#include "platform/db/query.h"
#include "platform/text/displaytext.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace formparts {

QLineEdit* box(const char* name, QWidget* parent, bool readOnly) {
    auto* b = new QLineEdit(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setReadOnly(readOnly);
    return b;
}

QLineEdit* wideBox(const char* name, QWidget* parent, int maxLength, bool readOnly) {
    QLineEdit* b = box(name, parent, readOnly);
    b->setMinimumWidth(180);
    if (maxLength > 0)
        b->setMaxLength(maxLength);
    return b;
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

QPushButton* button(const char* name, const QString& caption, QWidget* parent) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    return b;
}

double numberOrZero(const QLineEdit* box) {
    return box->text().trimmed().isEmpty() ? 0 : numberFromText(box->text());
}

void fillOperatorBox(QComboBox* box, Database& db) {
    box->clear();
    box->addItem(QStringLiteral("所有"));
    Query q(db, QStringLiteral("select loginuser from userk order by loginuser"));
    q.exec();
    while (q.next())
        box->addItem(q.text(QStringLiteral("loginuser")));
    box->setCurrentIndex(0);
}

} // namespace formparts
