/*
 * Shows message boxes, inputs, file choices and modal windows with Qt widgets, behind a pointer
 * that can be exchanged. The helper functions at the end go through dialogs() at each call, so an
 * installed replacement receives their messages too. The boxes and choosers take the window active
 * at that moment as their parent, and the call returns only when the user has answered.
 */
#include "platform/dialogs/dialogs.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QFileDialog>
#include <QGridLayout>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QUrl>

namespace {

// A box as wide as its text needs cuts a longer title in the window manager's title bar
// ("V...t"): the box is kept wide enough for the whole title beside the bar's icon and buttons.
void fitTitle(QMessageBox& box) {
    QFont titleFont = QApplication::font("QMdiSubWindowTitleBar");
    // The real title bar belongs to the window manager, so its width is estimated: bold text in
    // Qt's sub-window title font plus a fixed allowance. A title of 200 pixels asks for 360.
    titleFont.setBold(true);
    const int barExtras = 160; // window icon, minimise, maximise and close buttons, margins
    const int width = QFontMetrics(titleFont).horizontalAdvance(box.windowTitle()) + barExtras;
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    // A spacer of no height in a new last row, across all columns, widens the box through its
    // layout, because QMessageBox works out its own size. The cap stops very long titles: 500
    // pixels plus 160 gives 660, cut to 640.
    if (grid)
        grid->addItem(new QSpacerItem(qMin(width, 640), 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                      grid->rowCount(), 0, 1, grid->columnCount());
}

class QtDialogs : public Dialogs {
public:
    Answer messageBox(const QString& text, const QString& caption, MessageButtons buttons, MessageIcon icon,
                      const QString& details) override {
        QMessageBox box(QApplication::activeWindow());
        box.setWindowTitle(caption);
        box.setText(text);
        box.setDetailedText(details);
        switch (icon) {
        case MessageIcon::Information: box.setIcon(QMessageBox::Information); break;
        case MessageIcon::Warning: box.setIcon(QMessageBox::Warning); break;
        case MessageIcon::Error: box.setIcon(QMessageBox::Critical); break;
        case MessageIcon::Question: box.setIcon(QMessageBox::Question); break;
        case MessageIcon::None: break;
        }
        // Buttons that are not added stay null, so the comparisons after exec() first check that
        // there was a click. Without that check, a Yes/No box closed with no button would match
        // the null ok and answer Ok.
        QAbstractButton* yes = nullptr;
        QAbstractButton* no = nullptr;
        QAbstractButton* ok = nullptr;
        if (buttons == MessageButtons::Ok || buttons == MessageButtons::OkCancel)
            ok = box.addButton(QStringLiteral("确定"), QMessageBox::AcceptRole);
        if (buttons == MessageButtons::YesNo || buttons == MessageButtons::YesNoCancel) {
            yes = box.addButton(QStringLiteral("是(&Y)"), QMessageBox::YesRole);
            no = box.addButton(QStringLiteral("否(&N)"), QMessageBox::NoRole);
        }
        if (buttons == MessageButtons::OkCancel || buttons == MessageButtons::YesNoCancel)
            box.addButton(QStringLiteral("取消"), QMessageBox::RejectRole);
        // The caption must be set before this call, since the width is measured from it.
        fitTitle(box);
        box.exec();
        const QAbstractButton* clicked = box.clickedButton();
        if (clicked && clicked == ok)
            return Answer::Ok;
        if (clicked && clicked == yes)
            return Answer::Yes;
        if (clicked && clicked == no)
            return Answer::No;
        // Reached by the cancel button and by a box closed without a click. With only an OK button
        // there is nothing to refuse, so closing counts as Ok; a Yes/No box gives Cancel.
        return buttons == MessageButtons::Ok ? Answer::Ok : Answer::Cancel;
    }

    std::optional<QString> inputText(const QString& caption, const QString& prompt,
                                     const QString& initial) override {
        bool ok = false;
        const QString text = QInputDialog::getText(QApplication::activeWindow(), caption, prompt,
                                                   QLineEdit::Normal, initial, &ok);
        // The flag separates a cancelled input from an empty text that was confirmed, which is
        // returned as an empty string.
        if (!ok)
            return std::nullopt;
        return text;
    }

    QString openFile(const QString& caption, const QString& folder, const QString& filter) override {
        return QFileDialog::getOpenFileName(QApplication::activeWindow(), caption, folder, filter);
    }

    QString saveFile(const QString& caption, const QString& path, const QString& filter) override {
        // The callers ask their own overwrite question.
        return QFileDialog::getSaveFileName(QApplication::activeWindow(), caption, path, filter, nullptr,
                                            QFileDialog::DontConfirmOverwrite);
    }

    QString chooseFolder(const QString& caption, const QString& folder) override {
        return QFileDialog::getExistingDirectory(QApplication::activeWindow(), caption, folder);
    }

    int runModal(QDialog& dialog) override { return dialog.exec(); }

    bool openExternally(const QString& path) override {
        // fromLocalFile() escapes characters such as # and %, which would otherwise be read as URL
        // syntax in a file name.
        return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
    }

    void beep() override { QApplication::beep(); }
};

// It holds no widgets, so it can be built before the QApplication exists; widgets are made only
// inside the calls.
QtDialogs qtDialogs;
Dialogs* current = &qtDialogs;

} // namespace

Dialogs& dialogs() {
    return *current;
}

void setDialogs(Dialogs* replacement) {
    // Only the pointer is stored, so a replacement must be taken out with nullptr before it is
    // destroyed.
    current = replacement ? replacement : &qtDialogs;
}

QString applicationTitle() {
    return QStringLiteral("Veloquant");
}

void showMessage(const QString& text, const QString& caption, MessageIcon icon) {
    dialogs().messageBox(text, caption, MessageButtons::Ok, icon);
}

void showSystemMessage(const QString& text) {
    showMessage(text, QStringLiteral("系统"));
}

bool askYesNo(const QString& text, const QString& caption) {
    // Any answer but Yes, including a closed box, counts as no.
    return dialogs().messageBox(text, caption, MessageButtons::YesNo, MessageIcon::Question) == Answer::Yes;
}
