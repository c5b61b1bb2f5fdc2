#pragma once

class QWidget;

// Makes a text box take no more characters than the column it is saved into holds
// (Database::textLength): a line edit, or the box of an editable combo box, such as a grid
// cell's editor. A length of 0 (no typed-text column) leaves it as it is.
void holdToLength(QWidget* box, int length);
