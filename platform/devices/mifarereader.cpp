#include "platform/devices/mifarereader.h"

#include "platform/devices/simulatedmifarereader.h"

namespace {
MifareReader* replacement = nullptr;
}

MifareReader& mifareReader() {
    static SimulatedMifareReader noCard;
    return replacement ? *replacement : noCard;
}

void setMifareReader(MifareReader* reader) {
    replacement = reader;
}
