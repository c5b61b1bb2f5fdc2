#pragma once

// The goods subsystem's windows and tables; after the rental subsystem's.
// Once, however often this is called.
void registerGoods();
