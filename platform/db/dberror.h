#pragma once

#include <QString>
#include <stdexcept>

// A statement or connection failure. The operator reads the message of its kind, written once
// here for every window; the driver's own text and the statement go to the log and to the
// message box's details, never into the message itself.
class DbError : public std::runtime_error {
public:
    enum class Kind {
        Failed,    // the database refused the statement, or anything else went wrong
        Duplicate, // a unique key refused the row
        Conflict,  // another connection held what the statement needs past the wait (busy, lock, deadlock)
        Lost,      // the server session was lost or cannot be opened: the operation did not take place
        TimedOut,  // the server stopped the statement at its time limit (statement_timeout): not done
        Unknown,   // the session was lost after a write went out and before its answer came back, and
                   // whether the server stored it could not be learnt: it must be checked
        OldServer, // the server is older than the program needs
    };

    DbError(const QString& driverText, const QString& statement = {}, Kind kind = Kind::Failed,
            const QString& subject = {})
        : std::runtime_error(driverText.toStdString()), driverText_(driverText), statement_(statement),
          kind_(kind), subject_(subject) {}

    const QString& driverText() const { return driverText_; }
    const QString& statement() const { return statement_; }
    Kind kind() const { return kind_; }
    // What an unknown outcome concerns, as the operation named it ("卡号：…，单号：…"), or the version
    // of a server too old; may be empty.
    const QString& subject() const { return subject_; }

    // What the operator reads for this kind of failure.
    QString message() const;
    // Where a window has its own words for a failed operation ("退卡失败，请核对数据后，再重新操作！"):
    // those words, followed by the kind's message unless the database simply refused. An unknown
    // outcome is never called a failure: its message stands alone.
    QString message(const QString& failed) const;
    // The driver's text and the statement, for the log and the details of the message box.
    QString details() const;

private:
    QString driverText_;
    QString statement_;
    Kind kind_;
    QString subject_;
};
