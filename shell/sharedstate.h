#pragma once

#include <QByteArray>
#include <QDate>
#include <QString>
#include <cstdint>

// The state of the run, set as the comments say. The program runs on one thread and so has one
// copy; it is per thread so that the tests can run two desks of one operator side by side, each
// on a thread of its own, as two programs would.
struct SharedState {
    // 1 = the main window accepts card swipes. Login sets it; child windows clear it while open.
    int swipeEnabled = 0;
    int childFormTop = 0;
    int childFormLeft = 0;
    // Date of vouchers, issue dates and station records; set when the main window is shown
    // and again after the login.
    QDate businessDate;

    // The logged-in operator's userk row.
    QString operatorCode;                              // dm; "ADMIN" in any case is the super user
    QString operatorName;                              // loginuser: written into records
    QString operatorId = QStringLiteral("001");        // userid: part of every bill number
    QString operatorPassword;                          // pd as stored (the password's hash)

    int loggedIn = 0;       // a login attempt reached the operator lookup
    int loginConnected = 0; // the main database is open and the typed password is numeric
    int loginSucceeded = 0;
    int loginFailures = 0;

    // Results of the last password dialog; newPassword is what is hashed and stored.
    QString enteredPassword;
    QString newPassword;
    QString hasPasswordFlag; // "是"/"否": the type of the card issued, changed or looked up last
    QString topUpVoucherNumber;

    qint64 selectedRecordId = 0;
    QString selectedOperatorCode;   // trimmed, in capitals
    QString stockDecrementAtCheckout = QStringLiteral("是");

    // Card reader: where the card number is read and what the last read returned.
    int mifareReaderHandle = 0;
    std::uint32_t mifareSerialNumber = 0;
    std::uint16_t mifareSector = 0;
    std::uint16_t mifareBlock = 0;
    std::uint16_t mifareKeyMode = 0;
    QString mifareKeyHex;
    int mifareStatus = 0;
    QByteArray mifareBlockData;
    QString lastCardSerial;
};

extern thread_local SharedState shared;

// "ADMIN" in any case, trimmed: the super user.
bool isSuperUser(const QString& operatorCode);
