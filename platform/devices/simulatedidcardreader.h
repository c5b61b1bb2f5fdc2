#pragma once

#include "platform/devices/idcardreader.h"

// A reader whose card is a folder: the reader is connected while the card folder exists,
// and an ID card lies on it while that folder holds a "wz.txt". A read copies the card's
// "wz.txt" and, when there is one, its "zp.bmp" into the work folder, which it creates
// readable by its owner only (the files hold personal data). Status 1 = success, 0 = failure.
class SimulatedIdCardReader : public IdCardReader {
public:
    SimulatedIdCardReader(QString cardFolder, QString workFolder);

    int CVR_InitComm(int port) override;
    int GetManuID(QByteArray& id) override;
    int CVR_Authenticate() override;
    int CVR_Read_Content(int mode) override;
    int CVR_CloseComm() override;
    QString outputFolder() const override { return workFolder_; }

private:
    bool cardOnReader() const;

    QString cardFolder_;
    QString workFolder_;
    bool open_ = false;
    bool found_ = false;
};
