/*
 * Plays a Mifare reader whose card is an INI file. rf_card() loads the file into selected_,
 * rf_authentication() compares the card's key with one stored by rf_load_key_hex(), and the two
 * read operations then serve that loaded copy. Edits to the file therefore show only after the
 * next rf_card().
 */
#include "platform/devices/simulatedmifarereader.h"

#include "platform/ini/inifile.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace {

const QString section = QStringLiteral("Card");

std::uint32_t keyOf(std::uint16_t mode, std::uint16_t sector) {
    // Mode fills the upper 16 bits, so no two pairs collide: mode 1, sector 2 gives 65538.
    return (std::uint32_t{mode} << 16) | sector;
}

// Checks the text first because QByteArray::fromHex() skips invalid characters silently. "abc"
// fails for its odd length, while empty text passes as zero bytes, so callers needing a full key
// check the size too.
std::optional<QByteArray> hexBytes(const QString& text, int maxBytes) {
    static const QRegularExpression hex(QStringLiteral("^([0-9A-Fa-f]{2})*$"));
    if (!hex.match(text).hasMatch() || text.size() > maxBytes * 2)
        return std::nullopt;
    return QByteArray::fromHex(text.toLatin1());
}

} // namespace

SimulatedMifareReader::SimulatedMifareReader(QString cardFile) : cardFile_(std::move(cardFile)) {}

int SimulatedMifareReader::open() {
    return handle_;
}

void SimulatedMifareReader::close(int) {
    // Loaded keys are forgotten only here; rf_halt() and rf_reset() keep them.
    loadedKeys_.clear();
    selected_.reset();
    authenticated_ = false;
}

// A missing file, an unreadable serial or a key that is not six bytes means no card. The contents
// are treated more leniently: a malformed block4 becomes 16 zero bytes, an unreadable value5
// becomes 0.
std::optional<SimulatedMifareReader::Card> SimulatedMifareReader::loadCard() const {
    if (cardFile_.isEmpty() || !QFileInfo::exists(cardFile_))
        return std::nullopt;
    IniFile file(cardFile_);
    file.load();
    Card card;
    bool ok = false;
    card.serial = file.value(section, QStringLiteral("serial")).toUInt(&ok);
    if (!ok)
        return std::nullopt;
    const auto key = hexBytes(file.value(section, QStringLiteral("key")), 6);
    if (!key || key->size() != 6)
        return std::nullopt;
    card.key = *key;
    const auto block = hexBytes(file.value(section, QStringLiteral("block4")), 16);
    card.block4 = block.value_or(QByteArray());
    // "0102" gives two bytes and 14 zeros. hexBytes() has capped the size at 16, so the count
    // cannot go negative.
    card.block4.append(QByteArray(16 - card.block4.size(), '\0'));
    card.value5 = file.value(section, QStringLiteral("value5")).toInt();
    return card;
}

std::int16_t SimulatedMifareReader::rf_load_key_hex(int handle, std::uint16_t mode, std::uint16_t sector,
                                                    const QString& keyHex) {
    const auto key = hexBytes(keyHex, 6);
    if (!validHandle(handle) || !key || key->size() != 6)
        return BadArgument;
    // Replaces the key loaded earlier for the same mode and sector; a rejected key leaves that one
    // in place.
    loadedKeys_.insert(keyOf(mode, sector), *key);
    return Ok;
}

std::int16_t SimulatedMifareReader::rf_card(int handle, std::uint16_t, std::uint32_t& serial) {
    if (!validHandle(handle))
        return BadArgument;
    // Each selection needs a new authentication, even of the same card. Without a card, `serial`
    // stays untouched.
    authenticated_ = false;
    selected_ = loadCard();
    if (!selected_)
        return NoCard;
    serial = selected_->serial;
    return Ok;
}

std::int16_t SimulatedMifareReader::rf_authentication(int handle, std::uint16_t mode, std::uint16_t sector) {
    if (!validHandle(handle))
        return BadArgument;
    if (!selected_)
        return NoCard;
    // A key never loaded reads as an empty array, which cannot equal the card's six bytes. A
    // failed attempt also cancels an earlier success.
    authenticated_ = sector == sector_ && loadedKeys_.value(keyOf(mode, sector)) == selected_->key;
    return authenticated_ ? Ok : AuthenticationFailed;
}

std::int16_t SimulatedMifareReader::rf_read(int handle, std::uint16_t block, QByteArray& data) {
    if (!validHandle(handle))
        return BadArgument;
    // On failure `data` keeps what the caller had in it.
    if (!selected_ || !authenticated_ || block != 4)
        return NotReadable;
    data = selected_->block4;
    return Ok;
}

std::int16_t SimulatedMifareReader::rf_readval(int handle, std::uint16_t block, std::int32_t& value) {
    if (!validHandle(handle))
        return BadArgument;
    if (!selected_ || !authenticated_ || block != 5)
        return NotReadable;
    value = selected_->value5;
    return Ok;
}

std::int16_t SimulatedMifareReader::rf_beep(int handle, std::uint16_t) {
    return validHandle(handle) ? Ok : BadArgument;
}

std::int16_t SimulatedMifareReader::rf_halt(int handle) {
    if (!validHandle(handle))
        return BadArgument;
    if (!selected_)
        return NoCard;
    // Reading again takes a new rf_card() and rf_authentication().
    selected_.reset();
    authenticated_ = false;
    return Ok;
}

std::int16_t SimulatedMifareReader::rf_reset(int handle, std::uint16_t) {
    if (!validHandle(handle))
        return BadArgument;
    // Unlike rf_halt(), this succeeds with no card selected.
    selected_.reset();
    authenticated_ = false;
    return Ok;
}
