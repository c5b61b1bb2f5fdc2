#pragma once

// What the main window sets for the chip-card reader when it is shown: serial 0, sector 1,
// block 4, key A and the installation's sector key (the reads are in cards/mifare.h).
void setMifareDefaults();
