#pragma once

#include "platform/devices/mifarereader.h"

#include <QMap>
#include <optional>

// A reader whose card is a small file: the card lies in the field while the file exists.
// The file is read again at every rf_card, so a card can be changed between reads.
//
// Card file: GBK text in the form of an ini file, section [Card] (the notes on the right
// are not part of the file):
//
//   [Card]
//   serial=3000000000                        chip serial, unsigned 32-bit decimal
//   key=9C2E7B5A1D08                         key A of sector 1, 12 hex digits
//   block4=31303030312057414e472e0000000000  block 4: 16 bytes as 32 hex digits; fewer are
//                                            filled up with zero bytes, none or malformed
//                                            ones read as 16 zero bytes
//   value5=150                               value block 5: signed 32-bit decimal (0 when
//                                            missing or malformed)
//
// Only sector 1 is on the card: data block 4 and value block 5. A missing file, or one
// whose serial or key is missing or malformed, is a card that does not answer.
//
// Statuses: 0 success; 1 no card answers; 2 authentication refused (key or sector); 3 block
// not readable (not authenticated, or not on the card); 4 bad handle or key text.
class SimulatedMifareReader : public MifareReader {
public:
    enum Status : std::int16_t {
        Ok = 0,
        NoCard = 1,
        AuthenticationFailed = 2,
        NotReadable = 3,
        BadArgument = 4
    };

    explicit SimulatedMifareReader(QString cardFile = {});

    int open() override;
    void close(int handle) override;
    std::int16_t rf_load_key_hex(int handle, std::uint16_t mode, std::uint16_t sector,
                                 const QString& keyHex) override;
    std::int16_t rf_card(int handle, std::uint16_t mode, std::uint32_t& serial) override;
    std::int16_t rf_authentication(int handle, std::uint16_t mode, std::uint16_t sector) override;
    std::int16_t rf_read(int handle, std::uint16_t block, QByteArray& data) override;
    std::int16_t rf_readval(int handle, std::uint16_t block, std::int32_t& value) override;
    std::int16_t rf_beep(int handle, std::uint16_t milliseconds) override;
    std::int16_t rf_halt(int handle) override;
    std::int16_t rf_reset(int handle, std::uint16_t milliseconds) override;

private:
    struct Card {
        std::uint32_t serial = 0;
        QByteArray key; // 6 bytes
        QByteArray block4;
        std::int32_t value5 = 0;
    };
    static constexpr int handle_ = 1;
    static constexpr std::uint16_t sector_ = 1;

    std::optional<Card> loadCard() const;
    bool validHandle(int handle) const { return handle == handle_; }

    QString cardFile_;
    QMap<std::uint32_t, QByteArray> loadedKeys_; // by mode and sector: (mode << 16) | sector
    std::optional<Card> selected_;
    bool authenticated_ = false;
};
