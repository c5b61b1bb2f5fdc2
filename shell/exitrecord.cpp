/*
 * Inserts one log row whose two time columns share a single text built from now, so they cannot
 * differ; the day is bound separately as a date.
 */
#include "shell/exitrecord.h"

#include "platform/db/query.h"

void writeExitRecord(Database& db, const QString& operatorName, const QDateTime& now) {
    const QString leftAt = QStringLiteral("退出时间：") + now.time().toString(QStringLiteral("HH:mm:ss"));
    Query q(db, QStringLiteral("insert into yhczrz(yhmc,sbsj,xbsj,drq) values(:yhmc,:sbsj,:xbsj,:drq)"));
    q.bind(QStringLiteral("yhmc"), operatorName)
        .bind(QStringLiteral("sbsj"), leftAt)
        .bind(QStringLiteral("xbsj"), leftAt)
        .bindDate(QStringLiteral("drq"), now.date());
    q.exec();
}
