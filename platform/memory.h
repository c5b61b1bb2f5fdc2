#pragma once

// Called once at start: memory the program frees stays with it for what it reads next instead
// of going back to the system at once. A long list takes and frees tens of megabytes, and
// memory new to the program costs a page fault for each page it touches: on some machines
// (virtual ones above all) more than reading the rows that fill the page, so that one run of
// a year's list took several times as long as the next.
void keepFreedMemory();
