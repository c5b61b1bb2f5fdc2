#pragma once

#include <QDateTime>
#include <QString>

class Database;

// The operator's row in the operator log yhczrz when the main window closes after a login:
// both time columns read "退出时间：" and the time, dated with the day.
void writeExitRecord(Database& db, const QString& operatorName, const QDateTime& now);
