#pragma once

#include "shell/ts.h"
#include "tests/cards/carddesk.h"
#include "tests/support/dbfixture.h"
#include "tests/support/snapshot.h"

#include <QStringList>
#include <memory>

// The boxes shown, each as "caption:text", in order.
inline QStringList shownWithCaptions(const ScriptedDialogs& dialogs) {
    QStringList shown;
    for (const auto& s : dialogs.shown())
        if (s.kind == QLatin1StringView("message"))
            shown << s.caption + u':' + s.text;
    return shown;
}

// The modal windows run, by name.
inline QStringList modalsShown(const ScriptedDialogs& dialogs) {
    QStringList names;
    for (const auto& s : dialogs.shown())
        if (s.kind == QLatin1StringView("modal"))
            names << s.text;
    return names;
}

// A card life-cycle window on the test's database at the card desk, shown, with the busy box
// it may use.
template <typename Window> class LifeWindowTest : public CardDeskTest {
protected:
    void SetUp() override {
        CardDeskTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        tsfm = &busy;
        window = std::make_unique<Window>();
        window->show();
    }
    void TearDown() override {
        snapshotOpenWindows();
        window.reset();
        tsfm = nullptr;
        CardDeskTest::TearDown();
    }

    Ttsfm busy;
    std::unique_ptr<Window> window;
};
