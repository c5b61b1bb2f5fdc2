#include "shell/entryopener.h"

#include "platform/dialogs/dialogs.h"
#include "shell/childframe.h"
#include "shell/closeforms.h"
#include "shell/entries.h"
#include "shell/main.h"
#include "shell/mainentries.h"
#include "shell/sharedstate.h"

#include <QDialog>
#include <QHash>
#include <QMdiArea>
#include <QPointer>
#include <memory>

namespace {

using mainentries::Entry;

// The process-wide instance of each window class: its window while it is open.
QHash<QString, QPointer<QWidget>>& instances() {
    static QHash<QString, QPointer<QWidget>> open;
    return open;
}

void closeOthers(mainentries::Closes closes) {
    if (closes == mainentries::Closes::All)
        closeOtherForms();
    else if (closes == mainentries::Closes::KeepStation)
        closeOtherFormsKeepStation();
}

// A window of the entries has closed: it is no longer open, swipes are taken again if it held
// them back, and the main window's card-number box takes the keyboard.
void windowGone(const QString& formClass, bool blocksSwipe) {
    instances().remove(formClass);
    if (blocksSwipe)
        shared.swipeEnabled = 1;
    if (Formmain)
        Formmain->childClosed();
}

void openChild(const Entry& entry, const WindowFactory& factory) {
    const bool blocksSwipe = entry.swipe == mainentries::Swipe::Blocks;
    QWidget* window = factory.create();
    window->setObjectName(factory.formClass);
    const QPoint ownPlace = window->pos();
    const bool maximised = window->windowState().testFlag(Qt::WindowMaximized);

    auto* frame = new ChildFrame(window);
    Formmain->mdiArea()->addSubWindow(frame);
    instances().insert(factory.formClass, window);
    QObject::connect(frame, &ChildFrame::closed,
                     [formClass = factory.formClass, blocksSwipe] { windowGone(formClass, blocksSwipe); });
    frame->move(factory.placeTopLeft ? QPoint(shared.childFormLeft, shared.childFormTop) : ownPlace);
    if (maximised)
        frame->showMaximized();
    else
        frame->show();
    if (blocksSwipe)
        shared.swipeEnabled = 0;
}

void openModal(const Entry& entry, const WindowFactory& factory) {
    std::unique_ptr<QWidget> window(factory.create());
    auto* dialog = qobject_cast<QDialog*>(window.get());
    if (!dialog)
        return;
    dialog->setObjectName(factory.formClass);
    dialog->setParent(Formmain, dialog->windowFlags());
    instances().insert(factory.formClass, dialog);
    const bool blocksSwipe = entry.swipe == mainentries::Swipe::Blocks;
    // Runs when the dialog is done or fails: the flag is set again before the error goes on.
    struct Done {
        QString formClass;
        bool blocksSwipe;
        ~Done() { windowGone(formClass, blocksSwipe); }
    } done{factory.formClass, blocksSwipe};
    if (blocksSwipe)
        shared.swipeEnabled = 0;
    dialogs().runModal(*dialog);
}

} // namespace

void openEntry(const QString& name) {
    const Entry* entry = mainentries::find(name);
    const WindowFactory* factory = registeredWindow(name);
    if (!entry || !factory || !factory->create || !Formmain)
        return;
    closeOthers(entry->closes);
    if (openWindow(factory->formClass))
        return;
    if (entry->opens == mainentries::Opens::Modal)
        openModal(*entry, *factory);
    else if (entry->opens == mainentries::Opens::Child)
        openChild(*entry, *factory);
}

QWidget* openWindow(const QString& formClass) {
    return instances().value(formClass).data();
}
