#pragma once

// Run by the main window's entries before they open their window: every child window of the
// main window is closed (its close handler runs, and it frees itself).
void closeOtherForms();
// The same, sparing the chip-card station lookup TFormftgl.
void closeOtherFormsKeepStation();
