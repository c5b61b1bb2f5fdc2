#pragma once

// The card subsystem's windows, tables and save check, and the card password prompt for the
// run; after the shell's.
// Once, however often this is called.
void registerCards();
