#pragma once

class QLineEdit;

// The key filter of the deposit boxes: digits, ".", Backspace and Escape pass; any other
// typed character is dropped with a beep (so no minus sign). Keys that type nothing
// (arrows, Delete, Tab) pass.
void filterDepositKeys(QLineEdit& box);
