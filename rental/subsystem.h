#pragma once

// The rental subsystem's windows and tables, and the swipe; after the card subsystem's.
// Once, however often this is called.
void registerRental();
