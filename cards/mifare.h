#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <optional>

// Reading the card number from a Mifare chip card. Sector 1 holds it in block 4: text ended
// by a zero byte, "<card number> <holder>." ; block 5 is a value block with the balance the
// chip carries. Every reader call leaves its status in shared.mifareStatus; the sector, block
// and key are those the main window set (shell/mifaredefaults.h).

// How a failed read ends, after the card is halted and the field reset: with the message
// "读写卡出错！", or silently where the caller has its own failure action.
enum class MifareFailure { Message, Silent };

struct MifareCard {
    QString cardNumber;     // block 4 up to its first blank, trimmed; empty without a blank
    QString holder;         // after that blank, trimmed, up to the first "."
    std::int32_t value = 0; // block 5
};

// Loads the key, selects the card (its serial, as signed decimal text, goes to
// shared.lastCardSerial), authenticates and reads block 4. The card stays selected.
// nullopt when a call failed.
std::optional<QString> readMifareCardNumber(MifareFailure onFailure = MifareFailure::Message);

// The read of the top-up and the station lookup: readMifareCardNumber, then the value block,
// then beep, halt and reset (their statuses are not looked at).
std::optional<MifareCard> readMifareCard(MifareFailure onFailure = MifareFailure::Message);

// The parts of block 4 and the serial as the desk writes them in fkb.snr.
QString cardNumberFromBlock(const QByteArray& block);
QString holderFromBlock(const QByteArray& block);
QString signedSerialText(std::uint32_t serial); // 2^31 and above come out negative
