#pragma once

#include <functional>

// Runs what a button of a window does. A database failure shows its message in an error box
// (showDbError) and a UserError its own text; the action stops there and nothing escapes into
// the event loop. True when the action ran to its end.
bool guarded(const std::function<void()>& action);
