/*
 * Hands out the installed reader, or else one shared simulated reader without a card file, whose
 * loadCard() finds nothing.
 */
#include "platform/devices/mifarereader.h"

#include "platform/devices/simulatedmifarereader.h"

namespace {
MifareReader* replacementReader = nullptr;
}

MifareReader& mifareReader() {
    static SimulatedMifareReader noCard;
    return replacementReader ? *replacementReader : noCard;
}

void setMifareReader(MifareReader* reader) {
    replacementReader = reader;
}
