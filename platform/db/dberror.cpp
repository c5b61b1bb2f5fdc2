/*
 * Builds the texts of a DbError: the operator's message is chosen by kind alone, optionally led by
 * a window's own words, while details() keeps the driver's text for the log.
 */
#include "platform/db/dberror.h"

#include "platform/db/database.h"

QString DbError::message() const {
    switch (kind_) {
    case Kind::Duplicate:
        return QStringLiteral("要保存的数据与已有的数据重复（编号已被使用），请核对数据后重试！");
    case Kind::Conflict:
        return QStringLiteral("数据正被其他收银台使用，等待超时，本次操作没有完成。请稍后重试！");
    case Kind::Lost:
        return QStringLiteral("与数据库服务器的连接中断，本次操作没有完成。请检查网络和数据库服务器后重试！");
    case Kind::TimedOut:
        return QStringLiteral("数据库服务器因本次操作用时过长而中止了它，本次操作没有完成。"
                              "请稍后重试，仍不行请告知系统管理员！");
    case Kind::Unknown:
        return QStringLiteral("与数据库服务器的连接在保存时中断，无法确定本次操作是否已经保存%1。\n"
                              "请先查询核对，核对之前不要重新操作！")
            .arg(subject_.isEmpty() ? QString() : QStringLiteral("（%1）").arg(subject_));
    case Kind::OldServer:
        // arg() fills the lowest-numbered marker first, so the server's version must come before
        // the required 14.
        return QStringLiteral(
                   "数据库服务器的版本（PostgreSQL %1）太旧，本程序需要 PostgreSQL %2 或更新的版本！")
            .arg(subject_)
            .arg(kLowestPostgresMajor);
    // With no default label, a compiler can warn when a new kind has no text here.
    case Kind::Failed:
        break;
    }
    return QStringLiteral("数据库操作失败，请核对数据后重试！");
}

QString DbError::message(const QString& failed) const {
    // Empty window words would otherwise leave a blank first line.
    if (kind_ == Kind::Unknown || failed.isEmpty())
        return message();
    if (kind_ == Kind::Failed)
        return failed;
    return failed + u'\n' + message();
}

QString DbError::details() const {
    const QString text = driverText_.trimmed();
    // simplified() folds a multi-line statement into one line.
    return statement_.isEmpty() ? text : text + QStringLiteral("\n语句：") + statement_.simplified();
}
