/*
 * Appends each outgoing message to a text file and reports success as 0, and picks the sender that
 * callers get: an installed replacement, or else one outbox built on first use.
 */
#include "platform/devices/smssender.h"

#include "platform/clock.h"
#include "platform/paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

int OutboxSmsSender::Sms_Send(const QString& phone, const QString& text) {
    const QString path = paths::inProgramFolder(path_);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile outbox(path);
    // Append mode keeps the earlier messages, and a folder that could not be created shows up here
    // as a failed open.
    if (!outbox.open(QIODevice::WriteOnly | QIODevice::Append))
        return 1;
    const QString line = appclock::now().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) + u'\t' + phone +
                         u'\t' + text + u'\n';
    return outbox.write(line.toUtf8()) < 0 ? 1 : 0;
}

namespace {
SmsSender* replacementSender = nullptr;
}

SmsSender& smsSender() {
    static OutboxSmsSender outbox(QStringLiteral("sms/outbox.txt"));
    return replacementSender ? *replacementSender : outbox;
}

void setSmsSender(SmsSender* sender) {
    replacementSender = sender;
}
