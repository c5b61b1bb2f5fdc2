#pragma once

#include <QString>
#include <stdexcept>

// A statement or connection failure, carrying the driver's own text so that the window
// that ran the statement can show it as the platform's error.
class DbError : public std::runtime_error {
public:
    DbError(const QString& driverText, const QString& statement = {})
        : std::runtime_error(driverText.toStdString()), driverText_(driverText), statement_(statement) {}

    const QString& driverText() const { return driverText_; }
    const QString& statement() const { return statement_; }

private:
    QString driverText_;
    QString statement_;
};
