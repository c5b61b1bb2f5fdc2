/*
 * Hands out the installed reader, or else a simulated one with empty folders, whose CVR_InitComm()
 * returns 0.
 */
#include "platform/devices/idcardreader.h"

#include "platform/devices/simulatedidcardreader.h"

namespace {
IdCardReader* replacement = nullptr;
}

IdCardReader& idCardReader() {
    static SimulatedIdCardReader absent{QString(), QString()};
    return replacement ? *replacement : absent;
}

void setIdCardReader(IdCardReader* reader) {
    replacement = reader;
}
