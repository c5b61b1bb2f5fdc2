#pragma once

#include <QString>
#include <functional>

class QWidget;

// What the subsystems above the shell do at the shell's moments. Each registers its part at
// start (its subsystem.h), as it registers its windows (entries.h): the shell calls up only
// through these.

// What the main window's read button does with the typed text (the rental subsystem's swipe
// dispatcher). Without a handler a swipe does nothing.
using SwipeHandler = std::function<void(QWidget* owner, const QString& typed)>;
void setSwipeHandler(SwipeHandler handler);
void handleSwipe(QWidget* owner, const QString& typed);

// What runs after a successful login, in registration order, each guarded: a failure is
// shown and the next one runs.
void addLoginStep(std::function<void()> step);
void runLoginSteps();

// What lives for the whole run beside the main window: begun after the main window and the
// data module are made, ended after the main window goes, in reverse order.
struct RunPart {
    std::function<void()> begin;
    std::function<void()> end;
};
void addRunPart(RunPart part);
void beginRunParts();
void endRunParts();
