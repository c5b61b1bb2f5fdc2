#include "shell/dialog.h"
#include "shell/mmlr1.h"
#include "shell/yhsqgl.h"
#include "tests/support/dbfixture.h"
#include "tests/support/typedboxes.h"

// The operator's code and password boxes take no more characters than the operator's columns
// allow, counted as the databases count them.
class ShellTypedTexts : public DbTest {};

TEST_P(ShellTypedTexts, EveryBoxHoldsItsLength) {
    expectWindowsHoldTheirColumns({
        {"Tyhsqglfm", [] { return new Tyhsqglfm; }, {{"ComboBox1", "userk.dm", 8}}},
        {"TDialogfm", [] { return new TDialogfm; }, {{"Edit1", "userk.pd", 7, u'1'}}},
        {"Tmmlr1_fm",
         [] { return new Tmmlr1_fm; },
         {{"Edit1", "userk.pd", 7, u'1'}, {"Edit2", "userk.pd", 7, u'1'}, {"Edit3", "userk.pd", 7, u'1'}}},
    });
}

VQ_DB_TESTS(ShellTypedTexts);
