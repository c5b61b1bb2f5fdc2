/*
 * Opens recording child windows in a main window's MDI area, calls the two close functions and
 * checks which windows closed, in what order, and which remain. The functions take no arguments
 * and reach the windows through the global Formmain, which the fixture sets for each test. Closing
 * children append their names to one shared list.
 */
#include "shell/closeforms.h"
#include "shell/main.h"

#include <QCloseEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <gtest/gtest.h>

namespace {

// A child window that records its close handler and may refuse to close.
class Child : public QWidget {
public:
    Child(const QString& name, QStringList& closed, bool refuse = false) : closed_(closed), refuse_(refuse) {
        setObjectName(name);
        setAttribute(Qt::WA_DeleteOnClose);
    }

protected:
    void closeEvent(QCloseEvent* event) override {
        // Returning before the append keeps a refused close out of the list.
        if (refuse_) {
            event->ignore();
            return;
        }
        closed_ << objectName();
        event->accept();
    }

private:
    QStringList& closed_;
    bool refuse_;
};

class CloseForms : public ::testing::Test {
protected:
    void SetUp() override { Formmain = &main; }
    void TearDown() override { Formmain = nullptr; }

    void open(const QString& name, bool refuse = false) {
        main.mdiArea()->addSubWindow(new Child(name, closed, refuse))->show();
    }
    QStringList openNames() const {
        QStringList names;
        // A closed window can stay in this list until its deferred deletion runs, so hidden ones
        // are skipped.
        for (QMdiSubWindow* w : main.mdiArea()->subWindowList(QMdiArea::CreationOrder))
            if (!w->isHidden())
                names << w->widget()->objectName();
        return names;
    }

    TFormmain main;
    QStringList closed;
};

} // namespace

TEST_F(CloseForms, ClosesEveryChildInOpeningOrderSparingTheStationLookupWhenAsked) {
    for (const char* name : {"TFormklx", "TFormftgl", "TFormcssz"})
        open(name);
    closeOtherFormsKeepStation();
    EXPECT_EQ(closed, (QStringList{"TFormklx", "TFormcssz"}));
    EXPECT_EQ(openNames(), QStringList{"TFormftgl"});

    // The record carries over, so the spared TFormftgl now precedes the later TFormjgsz.
    open("TFormjgsz");
    closeOtherForms();
    EXPECT_EQ(closed, (QStringList{"TFormklx", "TFormcssz", "TFormftgl", "TFormjgsz"}));
    EXPECT_TRUE(openNames().isEmpty());
}

TEST_F(CloseForms, AWindowThatRefusesStaysOpen) {
    // Opened first, so its refusal is shown not to stop TFormklx from closing.
    open("TFormkztcx", true);
    open("TFormklx");
    closeOtherForms();
    EXPECT_EQ(closed, QStringList{"TFormklx"});
    EXPECT_EQ(openNames(), QStringList{"TFormkztcx"});

    Formmain = nullptr;
    closeOtherForms(); // without a main window there is nothing to close
}
