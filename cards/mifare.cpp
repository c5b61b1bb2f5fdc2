/*
 * Reads the card number, and on request the holder and the stored value, through one fixed
 * sequence of reader calls. MifareRead loads the key, selects the card, authenticates and reads
 * the block; card continues from where cardNumber stopped. Handle, status, serial and block bytes
 * are kept in shared, where later steps pick them up. The first failing call ends the sequence
 * through fail. The functions at the end cut the block text into its parts.
 */
#include "cards/mifare.h"

#include "platform/devices/mifarereader.h"
#include "platform/dialogs/dialogs.h"
#include "platform/text/gbk.h"
#include "shell/sharedstate.h"

namespace {

constexpr std::uint16_t selectAnyCard = 1;
constexpr std::uint16_t fieldResetMs = 10;
constexpr std::uint16_t beepMs = 10;

// The block's text: its bytes up to the first zero byte.
QString blockText(const QByteArray& block) {
    const qsizetype end = block.indexOf('\0');
    return gbk::decode(end < 0 ? block : block.left(end));
}

// Keeps the status of a call; true when it failed.
bool failed(std::int16_t status) {
    shared.mifareStatus = status;
    return status != 0;
}

// Step by step as the reader expects; any failing call halts the card and resets the field.
class MifareRead {
public:
    explicit MifareRead(MifareFailure onFailure) : reader_(mifareReader()), onFailure_(onFailure) {}

    std::optional<QString> cardNumber() {
        // Cleared first so that a failed read cannot leave the previous card's serial behind; it
        // is set again only once a card is selected.
        shared.lastCardSerial.clear();
        // The reader is opened at its first use and stays open for the run.
        if (shared.mifareReaderHandle == 0)
            shared.mifareReaderHandle = reader_.open();
        handle_ = shared.mifareReaderHandle;
        if (handle_ == 0)
            return fail(); // no reader: as a failing call; the next read tries to open it again
        if (failed(reader_.rf_load_key_hex(handle_, shared.mifareKeyMode, shared.mifareSector,
                                           shared.mifareKeyHex)))
            return fail();
        std::uint32_t serial = 0;
        const std::int16_t selected = reader_.rf_card(handle_, selectAnyCard, serial);
        shared.mifareSerialNumber = serial;
        if (failed(selected))
            return fail();
        shared.lastCardSerial = signedSerialText(serial);
        if (failed(reader_.rf_authentication(handle_, shared.mifareKeyMode, shared.mifareSector)))
            return fail();
        QByteArray block(16, '\0');
        const std::int16_t read = reader_.rf_read(handle_, shared.mifareBlock, block);
        shared.mifareBlockData = block;
        if (failed(read))
            return fail();
        // A block without a blank gives an empty string here, not nullopt: the read worked but
        // held no number.
        return cardNumberFromBlock(block);
    }

    std::optional<MifareCard> card() {
        const std::optional<QString> number = cardNumber();
        if (!number)
            return std::nullopt;
        MifareCard card{*number, holderFromBlock(shared.mifareBlockData), 0};
        // Relies on cardNumber having authenticated the sector with the same handle; the value
        // sits one block further, so block 4 leads to block 5.
        if (failed(
                reader_.rf_readval(handle_, static_cast<std::uint16_t>(shared.mifareBlock + 1), card.value)))
            return fail();
        // After a success the status left in shared is that of the reset, not of the value read.
        shared.mifareStatus = reader_.rf_beep(handle_, beepMs);
        shared.mifareStatus = reader_.rf_halt(handle_);
        shared.mifareStatus = reader_.rf_reset(handle_, fieldResetMs);
        return card;
    }

private:
    std::nullopt_t fail() {
        // These two statuses are not stored, so shared.mifareStatus still holds that of the failed
        // call.
        reader_.rf_halt(handle_);
        reader_.rf_reset(handle_, fieldResetMs);
        if (onFailure_ == MifareFailure::Message)
            showMessage(QStringLiteral("读写卡出错！"));
        return std::nullopt;
    }

    MifareReader& reader_;
    MifareFailure onFailure_;
    int handle_ = 0;
};

} // namespace

std::optional<QString> readMifareCardNumber(MifareFailure onFailure) {
    return MifareRead(onFailure).cardNumber();
}

std::optional<MifareCard> readMifareCard(MifareFailure onFailure) {
    return MifareRead(onFailure).card();
}

QString cardNumberFromBlock(const QByteArray& block) {
    const QString text = blockText(block);
    const qsizetype blank = text.indexOf(u' ');
    return blank < 0 ? QString() : text.left(blank).trimmed();
}

QString holderFromBlock(const QByteArray& block) {
    const QString text = blockText(block);
    const qsizetype blank = text.indexOf(u' ');
    if (blank < 0)
        return {};
    QString rest = text.mid(blank + 1);
    // From "10023 Li." the rest is "Li." and the stop at 2 leaves "Li"; without a dot the whole
    // rest is taken.
    const qsizetype stop = rest.indexOf(u'.');
    if (stop >= 0)
        rest.truncate(stop);
    return rest.trimmed();
}

QString signedSerialText(std::uint32_t serial) {
    // For example, 3000000000 becomes 3000000000 - 4294967296 = -1294967296.
    return QString::number(static_cast<std::int32_t>(serial));
}
