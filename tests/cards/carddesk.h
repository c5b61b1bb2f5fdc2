#pragma once

#include "shell/global.h"
#include "shell/sharedstate.h"

// The desk the card windows' tests work at: operator 张三 (id 001), branch A01, one voucher copy.
inline void setUpCardDesk() {
    shared.operatorName = "张三";
    shared.operatorId = "001";
    globalSettings->strfd = "A01";
    globalSettings->strjdyfs = "1";
}
