#pragma once

// The save checks of the station cashier's grid-edited tables (stations, fee items, sign-bill
// units, stock sheets, waiters) and the calculated fields of its stock lists.
void registerCashierSaveChecks();
