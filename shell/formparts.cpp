#include "shell/formparts.h"

#include "platform/db/query.h"
#include "platform/text/displaytext.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

namespace formparts {

QLineEdit* box(const char* name, QWidget* parent, bool readOnly) {
    auto* b = new QLineEdit(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setReadOnly(readOnly);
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

QHBoxLayout* centredButtons(const QList<QPushButton*>& buttons) {
    auto* row = new QHBoxLayout;
    row->addStretch();
    for (QPushButton* b : buttons) {
        if (b != buttons.first())
            row->addSpacing(24);
        row->addWidget(b);
    }
    row->addStretch();
    return row;
}

} // namespace formparts
