#pragma once

#include <QDateTime>

// The one source of the current time. Tests replace it with a clock they set; waits made
// on purpose (the pause before a printed copy) go through it too and are instant there.
class Clock {
public:
    virtual ~Clock() = default;
    virtual QDateTime now() = 0;
    virtual void wait(int milliseconds) = 0;
};

namespace appclock {
QDateTime now();  // whole seconds
QDate today();
void wait(int milliseconds);
void setClock(Clock* replacement); // nullptr restores the system clock; the caller keeps ownership
} // namespace appclock
