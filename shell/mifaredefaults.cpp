/*
 * Writes the starting card-reader settings into shared, replacing earlier values; the key comes
 * from installation().
 */
#include "shell/mifaredefaults.h"

#include "shell/installation.h"
#include "shell/sharedstate.h"

void setMifareDefaults() {
    shared.mifareSerialNumber = 0;
    shared.mifareSector = 1;
    shared.mifareBlock = 4;
    shared.mifareKeyMode = 0;
    shared.mifareKeyHex = installation().mifareKeyHex;
}
