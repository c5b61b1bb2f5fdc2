#include "rental/ridedialog.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

QLineEdit* rideBox(QWidget* parent, const char* objectName, bool readOnly) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(QString::fromLatin1(objectName));
    box->setReadOnly(readOnly);
    if (readOnly)
        box->setStyleSheet(QStringLiteral("QLineEdit { background: #f0f0f0; }"));
    return box;
}

void addLabelled(QGridLayout* grid, int row, int column, const QString& label, QWidget* box,
                 const QString& note) {
    auto* caption = new QLabel(label);
    caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    grid->addWidget(caption, row, column * 3);
    grid->addWidget(box, row, column * 3 + 1);
    if (!note.isEmpty()) {
        auto* hint = new QLabel(note);
        hint->setStyleSheet(QStringLiteral("color: #555;"));
        grid->addWidget(hint, row, column * 3 + 2);
    }
}
