/*
 * Registers the four goods windows under their entry keys, each with its class name and a factory
 * that creates a new window, without passing a parent, whenever it is called.
 */
#include "goods/cwcx.h"
#include "goods/spxhcx.h"
#include "goods/spxhcxr.h"
#include "goods/spxxcx.h"
#include "shell/entries.h"

void registerGoodsWindows() {
    registerWindow(QStringLiteral("N6"), {QStringLiteral("TFormspxxcx"), [] { return new TFormspxxcx; }});
    registerWindow(QStringLiteral("N7"), {QStringLiteral("TFormspxhcx"), [] { return new TFormspxhcx; }});
    registerWindow(QStringLiteral("N8"), {QStringLiteral("TFormspxhcxr"), [] { return new TFormspxhcxr; }});
    registerWindow(QStringLiteral("s_flsrcx"), {QStringLiteral("TFormcwcx"), [] { return new TFormcwcx; }});
}
