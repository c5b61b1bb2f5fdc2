/*
 * Adapts the general picker form to cards by giving it a caption and two columns, then runs it
 * through pickRow on a local instance that is gone once the choice returns.
 */
#include "cards/czkhcx.h"

TFormczkhcx::TFormczkhcx(QWidget* owner) : TFormdcsj(owner) {
    setObjectName(QStringLiteral("TFormczkhcx"));
    // The caption ends with a full-width space.
    setWindowTitle(QStringLiteral("卡信息查询　"));
    DBGrid1->setColumns({{QStringLiteral("khkh"), QStringLiteral("卡号"), 150},
                         {QStringLiteral("khmc"), QStringLiteral("姓名"), 180}});
}

std::optional<RowValues> pickCard(QWidget* owner, Database& db, const QString& statement,
                                  const QueryGrid::Binder& bind) {
    TFormczkhcx picker(owner);
    return pickRow(picker, db, statement, bind);
}
