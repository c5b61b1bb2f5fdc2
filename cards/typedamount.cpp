/*
 * Reads a number through numberFromText and replaces its general UserError with the window's
 * message; the out-of-range handler stands first so that its own message passes unchanged.
 */
#include "cards/typedamount.h"

#include "platform/amounts.h"
#include "platform/text/displaytext.h"
#include "platform/usererror.h"

double typedAmount(const QString& text, const QString& failed) {
    try {
        return numberFromText(text);
    } catch (const NumberOutOfRange&) {
        throw;
    } catch (const UserError&) {
        throw UserError(failed);
    }
}
