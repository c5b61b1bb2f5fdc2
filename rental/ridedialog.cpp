#include "rental/ridedialog.h"

#include "platform/db/dberror.h"
#include "platform/dialogs/dialogs.h"
#include "platform/usererror.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

QLineEdit* rideBox(QWidget* parent, const char* objectName, bool readOnly) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(QString::fromLatin1(objectName));
    box->setReadOnly(readOnly);
    if (readOnly)
        box->setStyleSheet(QStringLiteral("QLineEdit { background: #f0f0f0; }"));
    return box;
}

QPushButton* rideButton(QWidget* parent, const char* objectName, const QString& caption) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromLatin1(objectName));
    button->setAutoDefault(false);
    button->setMinimumHeight(30);
    return button;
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

void showErrorBox(const QString& text) {
    showMessage(text, applicationTitle(), MessageIcon::Error);
}

bool printShowingErrors(const std::function<void()>& print) {
    try {
        print();
        return true;
    } catch (const UserError& e) {
        showErrorBox(e.text());
    } catch (const DbError& e) {
        showErrorBox(e.driverText());
    }
    return false;
}
