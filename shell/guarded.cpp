/*
 * Catches DbError and UserError, shows each in its own kind of box and returns false; other
 * exception types pass to the caller.
 */
#include "shell/guarded.h"

#include "platform/db/dberror.h"
#include "platform/dialogs/dberrorbox.h"
#include "platform/dialogs/dialogs.h"
#include "platform/usererror.h"

bool guarded(const std::function<void()>& action) {
    try {
        action();
        return true;
    } catch (const DbError& e) {
        showDbError(e);
    } catch (const UserError& e) {
        showMessage(e.text());
    }
    return false;
}
