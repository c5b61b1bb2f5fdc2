#pragma once

#include "cards/dcsj.h"

// "卡信息查询　": picks one card out of several that match what was typed, by number and name.
class TFormczkhcx : public TFormdcsj {
    Q_OBJECT
public:
    explicit TFormczkhcx(QWidget* owner = nullptr);
};

// The card picker under the pickers' contract (see pickRow): the card row chosen, every
// column of the statement's row; nothing when no card matched. Throws DbError.
std::optional<RowValues> pickCard(QWidget* owner, Database& db, const QString& statement,
                                  const QueryGrid::Binder& bind);
