#pragma once

#include "platform/clock.h"

// A clock the test sets; waits advance it at once. Installed for its lifetime.
class FixedClock : public Clock {
public:
    explicit FixedClock(const QDateTime& start = QDateTime(QDate(2026, 12, 16), QTime(10, 0, 0)))
        : now_(start) {
        appclock::setClock(this);
    }
    ~FixedClock() override { appclock::setClock(nullptr); }

    QDateTime now() override { return now_; }
    void wait(int milliseconds) override {
        now_ = now_.addMSecs(milliseconds);
        waited_ += milliseconds;
    }

    void set(const QDateTime& t) { now_ = t; }
    void advance(int seconds) { now_ = now_.addSecs(seconds); }
    int waited() const { return waited_; }

private:
    QDateTime now_;
    int waited_ = 0;
};
