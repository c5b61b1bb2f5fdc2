#pragma once

class QWidget;

// Makes a text box take no more characters than the column it is saved into holds
// (Database::textLength): a line edit, or the box of an editable combo box, such as a grid
// cell's editor. Characters are counted as the databases count them: one beyond the basic
// plane (two UTF-16 units) is one, and is never cut in half. What is typed or pasted past the
// length is dropped from the end of what came in, as a box's own limit drops it. A length of 0
// (no typed-text column) leaves the box as it is.
void holdToLength(QWidget* box, int length);
