/*
 * Each operation writes its call as text and passes it to record(), which logs it and gives back
 * the status. The two reads and rf_card fill the caller's argument only on status 0, so a failed
 * call leaves it untouched. The card has one block of data and one value, handed out whatever
 * block number is asked for.
 */
#pragma once

#include "platform/devices/mifarereader.h"

#include <QStringList>

// A card reader for tests: holds one card, records every call with its arguments
// ("rf_read(7,4)") and fails the operation named in failAt with status 1. Installed for its
// lifetime.
class ScriptedMifareReader : public MifareReader {
public:
    ScriptedMifareReader() { setMifareReader(this); }
    ~ScriptedMifareReader() override { setMifareReader(nullptr); }

    std::uint32_t serial = 0;
    QByteArray block4 = QByteArray(16, '\0');
    std::int32_t value5 = 0;
    QString failAt; // "rf_card", ...; empty = every call succeeds
    int handle = 7; // what open() returns
    QStringList calls;

    // The status is turned into a handle: with failAt "open", record() gives 1 and the caller gets
    // 0.
    int open() override { return record(QStringLiteral("open()"), 1) == 0 ? handle : 0; }
    // The failure status is 0 and the result is dropped, so naming "close" in failAt changes
    // nothing; the call is still logged.
    void close(int h) override { record(QStringLiteral("close(%1)").arg(h), 0); }
    std::int16_t rf_load_key_hex(int h, std::uint16_t mode, std::uint16_t sector,
                                 const QString& key) override {
        // The key is filled in last, so a percent sign and digit inside it cannot be taken for a
        // marker still to be replaced.
        return record(QStringLiteral("rf_load_key_hex(%1,%2,%3,%4)").arg(h).arg(mode).arg(sector).arg(key),
                      1);
    }
    std::int16_t rf_card(int h, std::uint16_t mode, std::uint32_t& s) override {
        const std::int16_t status = record(QStringLiteral("rf_card(%1,%2)").arg(h).arg(mode), 1);
        if (status == 0)
            s = serial;
        return status;
    }
    std::int16_t rf_authentication(int h, std::uint16_t mode, std::uint16_t sector) override {
        return record(QStringLiteral("rf_authentication(%1,%2,%3)").arg(h).arg(mode).arg(sector), 1);
    }
    std::int16_t rf_read(int h, std::uint16_t block, QByteArray& data) override {
        const std::int16_t status = record(QStringLiteral("rf_read(%1,%2)").arg(h).arg(block), 1);
        if (status == 0)
            data = block4;
        return status;
    }
    std::int16_t rf_readval(int h, std::uint16_t block, std::int32_t& value) override {
        const std::int16_t status = record(QStringLiteral("rf_readval(%1,%2)").arg(h).arg(block), 1);
        if (status == 0)
            value = value5;
        return status;
    }
    std::int16_t rf_beep(int h, std::uint16_t ms) override {
        return record(QStringLiteral("rf_beep(%1,%2)").arg(h).arg(ms), 1);
    }
    std::int16_t rf_halt(int h) override { return record(QStringLiteral("rf_halt(%1)").arg(h), 1); }
    std::int16_t rf_reset(int h, std::uint16_t ms) override {
        return record(QStringLiteral("rf_reset(%1,%2)").arg(h).arg(ms), 1);
    }

private:
    std::int16_t record(const QString& call, std::int16_t failure) {
        calls << call;
        // The opening bracket makes the whole name count: "rf_read" fails "rf_read(7,4)" but not
        // "rf_readval(7,5)".
        return !failAt.isEmpty() && call.startsWith(failAt + u'(') ? failure : 0;
    }
};
