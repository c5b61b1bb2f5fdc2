#include "cards/blxk.h"
#include "cards/czpzb.h"
#include "cards/dgdw.h"
#include "cards/dgdwtk.h"
#include "cards/gsbb.h"
#include "cards/gsk.h"
#include "cards/gsqx.h"
#include "cards/jfdh.h"
#include "cards/mmlr99.h"
#include "cards/plfkgl.h"
#include "tests/cards/carddesk.h"
#include "tests/support/typedboxes.h"

// The card windows' boxes take no more characters than the columns their texts are saved into
// hold, alike on both databases, and a box that looks a card up no more than its limit; the card
// logic refuses a longer text that reaches it another way, naming the box (the issue, reissue
// and batch tests).
class CardTypedTexts : public CardDeskTest {};

TEST_P(CardTypedTexts, EveryBoxHoldsItsColumn) {
    expectWindowsHoldTheirColumns({
        {"TFormblxk",
         [] { return new TFormblxk; },
         {{"Edit12", "fkb.snr", 40, u'5'},
          {"Edit1", "fkb.khkh", 20, u'8'},
          {"Edit2", "fkb.khmc", 80, u'张'},
          {"Edit5", "fkb.tell", 40, u'1'},
          {"Edit11", "fkb.bzsm", 245},
          // Last: the birthday box keeps the keyboard while it holds no birthday.
          {"Edit10", "fkb.csrq", 10, u'1'}}},
        {"TFormplfkgl",
         [] { return new TFormplfkgl; },
         {{"Edit1", "fkb.khkh", 20, u'7'}, {"Edit2", "fkb.khkh", 20, u'7'}}},
        {"TFormgsbb",
         [] { return new TFormgsbb; },
         {{"Edit4", "fkb.snr", 40}, {"Edit5", "fkb.snr", 40, u'5'}, {"Edit3", "fkb.khkh", 20, u'8'}}},
        {"TFormjfdh", [] { return new TFormjfdh; }, {{"Edit8", "jfdhmxb.sm", 200}}},
        {"TFormczpzb", [] { return new TFormczpzb; }, {{"Edit6", "fkb.khkh", 20}}},
        {"TFormgsk", [] { return new TFormgsk; }, {{"Edit3", "fkb.snr", 40}}},
        {"TFormgsqx", [] { return new TFormgsqx; }, {{"Edit3", "fkb.snr", 40}}},
        {"Tdgdwfmtk",
         [] { return new Tdgdwfmtk; },
         {{"Edit2", "fkb.snr", 40}, {"Edit6", "tkb.tkjez", 20, u'5'}}},
        {"Tdgdwfm", [] { return new Tdgdwfm; }, {{"Edit4", "fkb.khkh", 20}}},
        {"Tmmlr99_fm",
         [] { return new Tmmlr99_fm; },
         {{"Edit2", "fkb.mm", 6, u'1'}, {"Edit3", "fkb.mm", 6, u'1'}}},
    });
}

VQ_DB_TESTS(CardTypedTexts);
