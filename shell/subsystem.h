#pragma once

// The shell's windows and tables.
// Each part registers once, however often this is called. The program and each test program
// call it before any window opens: a library's registrations run only when called.
void registerShell();
