#pragma once

#include <QByteArray>
#include <QString>

// The resident-ID-card reader library: its five operations under their own names. Every
// call blocks until the reader answers. A read leaves two files in outputFolder(): "wz.txt",
// the card's text (see idcardtext.h), and "zp.bmp", the holder's photo.
class IdCardReader {
public:
    virtual ~IdCardReader() = default;

    // Opens the reader on a port (the desk uses 1001): 1 = open, anything else = failure.
    virtual int CVR_InitComm(int port) = 0;
    // The reader maker's identifier.
    virtual int GetManuID(QByteArray& id) = 0;
    // Finds the ID card lying on the reader: 1 = found.
    virtual int CVR_Authenticate() = 0;
    // Reads the card found (mode 1: text and photo) into outputFolder(): 1 = read.
    virtual int CVR_Read_Content(int mode) = 0;
    virtual int CVR_CloseComm() = 0;

    // Where CVR_Read_Content leaves wz.txt and zp.bmp; empty when the reader has no place.
    virtual QString outputFolder() const = 0;
};

// The reader the program talks to. Until one is installed, a simulated reader that never opens.
IdCardReader& idCardReader();
void setIdCardReader(IdCardReader* replacement); // nullptr restores the default; the caller keeps ownership
