#pragma once

// Run first by the main window's entries: close every child window of the main window, in
// the order they were opened, each through its own close handler (which frees it and clears
// its instance variable). The second form spares the chip-card station lookup `TFormftgl`.
// Without a main window they do nothing.
void closeOtherForms();
void closeOtherFormsKeepStation();
