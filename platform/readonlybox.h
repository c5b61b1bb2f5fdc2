#pragma once

class QLineEdit;

// Makes a text box read-only, or editable again. A read-only box shows its text from its start
// each time the text is set: setText leaves the cursor at the end, so a name longer than the
// box would be shown scrolled to its end, its first character cut in half. Every box the
// windows make read-only is made so here.
void setBoxReadOnly(QLineEdit* box, bool readOnly = true);
