#pragma once

// The station cashier's windows, tables and save checks, and the stock mode read at login;
// after the goods subsystem's. The program registers this one: it brings every subsystem.
// Once, however often this is called.
void registerCashier();
