#pragma once

#include <QString>

// The number typed into a money or count box of a card window. Text that is no number throws
// UserError(failed), the window's own message; a number that no column could hold throws the
// one message that names the limit.
double typedAmount(const QString& text, const QString& failed);
