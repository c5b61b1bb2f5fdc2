#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>

// The Mifare card reader library: its operations under their own names. Every operation
// returns a 16-bit status, 0 = success, and takes the device handle that open() returned.
class MifareReader {
public:
    virtual ~MifareReader() = default;

    // Opens the reader device: a handle other than 0, or 0 when there is no reader.
    virtual int open() = 0;
    virtual void close(int handle) = 0;

    // Loads the 12-hex-digit key of a sector into the reader (mode 0 = key A).
    virtual std::int16_t rf_load_key_hex(int handle, std::uint16_t mode, std::uint16_t sector,
                                         const QString& keyHex) = 0;
    // Selects the card in the field (mode 1: a halted card too) and yields its serial.
    virtual std::int16_t rf_card(int handle, std::uint16_t mode, std::uint32_t& serial) = 0;
    // Authenticates a sector of the selected card with the key loaded for it.
    virtual std::int16_t rf_authentication(int handle, std::uint16_t mode, std::uint16_t sector) = 0;
    // Reads one block of an authenticated sector: 16 bytes.
    virtual std::int16_t rf_read(int handle, std::uint16_t block, QByteArray& data) = 0;
    // Reads the 32-bit integer of a value block.
    virtual std::int16_t rf_readval(int handle, std::uint16_t block, std::int32_t& value) = 0;
    virtual std::int16_t rf_beep(int handle, std::uint16_t milliseconds) = 0;
    // Puts the selected card to sleep.
    virtual std::int16_t rf_halt(int handle) = 0;
    // Switches the reader's field off for a moment: every card in it starts again.
    virtual std::int16_t rf_reset(int handle, std::uint16_t milliseconds) = 0;
};

// The reader the program talks to. Until one is installed, a simulated reader with no card.
MifareReader& mifareReader();
void setMifareReader(MifareReader* replacement); // nullptr restores the default; the caller keeps ownership
