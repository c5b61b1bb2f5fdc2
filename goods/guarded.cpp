/*
 * Turns the two exception types a handler is expected to throw into message boxes; any other
 * exception passes through to the caller.
 */
#include "goods/guarded.h"

#include "platform/db/dberror.h"
#include "platform/dialogs/dialogs.h"
#include "platform/usererror.h"

bool runGuarded(const std::function<void()>& work) {
    try {
        work();
        return true;
    } catch (const UserError& e) {
        showMessage(e.text());
    } catch (const DbError& e) {
        showMessage(e.driverText(), QStringLiteral("错误"), MessageIcon::Error);
    }
    return false;
}
