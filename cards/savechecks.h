#pragma once

// The save check of the card types' grid (fyklxb).
void registerCardSaveChecks();
