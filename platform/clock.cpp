/*
 * Passes requests for the time and for waits to one replaceable clock, at first the system's.
 */
#include "platform/clock.h"

#include <QThread>

namespace {

class SystemClock : public Clock {
public:
    QDateTime now() override { return QDateTime::currentDateTime(); }
    void wait(int milliseconds) override { QThread::msleep(static_cast<unsigned long>(milliseconds)); }
};

SystemClock systemClock;
Clock* current = &systemClock;

} // namespace

namespace appclock {

QDateTime now() {
    QDateTime t = current->now();
    // Rebuilding the time from hour, minute and second drops the milliseconds: 10:15:30.750
    // becomes 10:15:30.000.
    t.setTime(QTime(t.time().hour(), t.time().minute(), t.time().second()));
    return t;
}

QDate today() {
    return now().date();
}

void wait(int milliseconds) {
    current->wait(milliseconds);
}

void setClock(Clock* replacement) {
    current = replacement ? replacement : &systemClock;
}

} // namespace appclock
