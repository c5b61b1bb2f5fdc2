#pragma once

#include <QString>

// The SMS sender: one text to one phone. The caller ignores the result and every error; the
// start of a ride never depends on a message.
class SmsSender {
public:
    virtual ~SmsSender() = default;
    // 0 when the message was handed on.
    virtual int Sms_Send(const QString& phone, const QString& text) = 0;
};

// The shipped sender: appends each message, one line "time<TAB>phone<TAB>text" (UTF-8, the
// clock's time), to a text file, creating its folder as needed. A relative path is taken
// from the program's folder at the moment of sending.
class OutboxSmsSender : public SmsSender {
public:
    explicit OutboxSmsSender(const QString& path) : path_(path) {}
    int Sms_Send(const QString& phone, const QString& text) override;

private:
    QString path_;
};

// The sender the program uses. Until one is installed, an outbox at "sms/outbox.txt" in the
// program's folder.
SmsSender& smsSender();
void setSmsSender(SmsSender* replacement); // nullptr restores the default; the caller keeps ownership
