/*
 * Keeps what the subsystems register in three stores and runs it when the shell calls. The stores
 * are local statics, made at first use, so registering does not depend on the order in which
 * globals are initialised.
 */
#include "shell/handlers.h"

#include "shell/guarded.h"

#include <QList>

namespace {

SwipeHandler& swipeHandler() {
    static SwipeHandler handler;
    return handler;
}

QList<std::function<void()>>& loginSteps() {
    static QList<std::function<void()>> steps;
    return steps;
}

QList<RunPart>& runParts() {
    static QList<RunPart> parts;
    return parts;
}

} // namespace

void setSwipeHandler(SwipeHandler handler) {
    swipeHandler() = std::move(handler);
}

void handleSwipe(QWidget* owner, const QString& typed) {
    if (swipeHandler())
        swipeHandler()(owner, typed);
}

void addLoginStep(std::function<void()> step) {
    loginSteps() << std::move(step);
}

void runLoginSteps() {
    for (const auto& step : loginSteps())
        guarded(step);
}

void addRunPart(RunPart part) {
    runParts() << std::move(part);
}

// Not guarded: an exception from one part stops the rest. Both functions of a part must be set.
void beginRunParts() {
    for (const RunPart& part : runParts())
        part.begin();
}

void endRunParts() {
    for (auto part = runParts().crbegin(); part != runParts().crend(); ++part)
        part->end();
}
