#pragma once

class QWidget;

// Whether the widget with the keyboard takes what the operator types: a text box or spin box
// that is not read-only, an editable drop-down, a list whose current cell opens for typing or is
// a check box (Space flips it); an open drop-down list too, the operator choosing in it. The
// main window's swipe focus keeper leaves the keyboard there: taking it would drop the next key
// (the card-number box is hidden).
bool takesTyping(const QWidget* focus);
