#pragma once

#include <QString>
#include <stdexcept>

// A statement or connection failure, carrying the driver's own text so that the window
// that ran the statement can show it as the platform's error.
class DbError : public std::runtime_error {
public:
    enum class Kind {
        Failed,    // any other failure
        Duplicate, // a unique key refused the row
        Conflict,  // another connection holds what the statement needs (busy, deadlock)
        Lost,      // the server cannot be reached; the text says so for the operator
    };

    DbError(const QString& driverText, const QString& statement = {}, Kind kind = Kind::Failed)
        : std::runtime_error(driverText.toStdString()), driverText_(driverText), statement_(statement),
          kind_(kind) {}

    const QString& driverText() const { return driverText_; }
    const QString& statement() const { return statement_; }
    Kind kind() const { return kind_; }

private:
    QString driverText_;
    QString statement_;
    Kind kind_;
};

// What the operator reads when the database server cannot be reached.
inline const QString kDatabaseUnreachableMessage =
    QStringLiteral("无法连接到数据库服务器，请检查网络和数据库服务器后重试！");
