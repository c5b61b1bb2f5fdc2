#pragma once

#include <functional>

// Runs one handler of a goods window. A refusal or a value that does not convert
// (UserError) shows its text; a database failure shows the driver's text in the error box.
// Either way the handler stops there. Returns whether the work ran through.
bool runGuarded(const std::function<void()>& work);
