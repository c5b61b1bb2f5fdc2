#include "cashier/ftsz.h"
#include "cashier/ftyd.h"
#include "cashier/fwydj.h"
#include "cashier/ktdd.h"
#include "cashier/qddw.h"
#include "cashier/qtcs.h"
#include "cashier/sfxm.h"
#include "cashier/xztc.h"
#include "platform/db/query.h"
#include "platform/grid/tablegrid.h"
#include "tests/support/dbfixture.h"
#include "tests/support/gridhelper.h"
#include "tests/support/typedboxes.h"
#include "tests/support/typing.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QTest>
#include <memory>

// The station cashier's windows take no more characters into a box or a list's cell than the
// column it is saved into holds, alike on both databases (SQLite would store more, PostgreSQL
// refuse more with its own message, or take more into a name compared without case).
class StationTypedTexts : public DbTest {
protected:
    QString stored(const QString& statement) {
        Query q(db(), statement);
        q.exec();
        return q.next() ? q.text("v") : QStringLiteral("(no row)");
    }
};

TEST_P(StationTypedTexts, EveryBoxHoldsItsColumn) {
    expectWindowsHoldTheirColumns({
        {"TFormqtcs",
         [] { return new TFormqtcs; },
         {{"cb1", "ftlxb.ftlx", 80},
          {"cb2", "dwb.dwmc", 20},
          {"cb3", "gwmcb.gwmc", 80},
          {"cb4", "bmmcb.bmmc", 80},
          {"cb7", "xlb.xllx", 80},
          {"Edit1", "dycsb.gsmc", 100},
          {"Edit2", "dycsb.dz", 200}}},
        {"TFormftyd",
         [] { return new TFormftyd; },
         {{"Edit3", "ftydb.dh", 60, u'6'}, {"Edit4", "ftydb.bz", 100}}},
        {"TFormktdd", [] { return new TFormktdd; }, {{"Edit3", "ftb.sgdh", 30, u'8'}}},
        {"TFormxztc", [] { return new TFormxztc; }, {{"Edit1", "tcmlb.tcmc", 80}}},
    });
}

// The cells of the grid-edited lists, pick lists among them, on a new row.
TEST_P(StationTypedTexts, EveryGridCellHoldsItsColumn) {
    const TypedWindow windows[] = {
        {"TFormftsz",
         [] { return new TFormftsz; },
         {{"fjh", "ftb.fjh", 40, u'A'}, {"fjmc", "ftb.fjmc", 80}, {"ftlx", "ftb.ftlx", 80}}},
        {"TFormsfxm",
         [] { return new TFormsfxm; },
         {{"xmmc", "sfxmb.xmmc", 80},
          {"dw", "sfxmb.dw", 20},
          {"xl", "sfxmb.xl", 80},
          {"pyjsm", "sfxmb.pyjsm", 80, u'C'}}},
        {"TFormfwydj",
         [] { return new TFormfwydj; },
         {{"ygxm", "fwydjb.ygxm", 40},
          {"ygxb", "fwydjb.ygxb", 10},
          {"gw", "fwydjb.gw", 80},
          {"lxfs", "fwydjb.lxfs", 40, u'1'},
          {"jtzz", "fwydjb.jtzz", 100}}},
        {"TFormqddw",
         [] { return new TFormqddw; },
         {{"dwbh", "qddwb.dwbh", 20, u'7'}, {"dwmc", "qddwb.dwmc", 80}, {"bz", "qddwb.bz", 80}}},
    };
    for (const TypedWindow& w : windows) {
        SCOPED_TRACE(w.name);
        const std::unique_ptr<QWidget> window(w.make());
        window->show();
        auto* grid = window->findChild<TableGrid*>("DBGrid1");
        ASSERT_NE(grid, nullptr);
        grid->append();
        expectCellsHoldTheirColumns(*grid, grid->currentRecord(), w.boxes);
    }
}

// What the boxes took is what is stored, on both databases: a unit (a name compared without
// case: PostgreSQL keeps no length of its own there), the receipt header, a signing unit
// typed into the list.
TEST_P(StationTypedTexts, WhatTheBoxesTookIsStored) {
    {
        TFormqtcs window;
        window.show();
        typeInto(window, {{"cb2", QString(21, u'斤')}});
        window.findChild<QAbstractButton*>("spSkinButton2")->click();
        EXPECT_EQ(stored("select dwmc as v from dwb"), QString(20, u'斤'));

        typeInto(window, {{"Edit1", QString(101, u'店')}, {"Edit2", QString(201, u'店')}});
        window.findChild<QAbstractButton*>("spSkinButton12")->click();
        EXPECT_EQ(stored("select gsmc as v from dycsb"), QString(100, u'店'));
        EXPECT_EQ(stored("select dz as v from dycsb"), QString(200, u'店'));
        EXPECT_EQ(dialogs.messages(), QStringList({"数据保存成功！", "数据保存成功！"}));
    }
    TFormqddw window;
    window.show();
    auto* grid = window.findChild<TableGrid*>("DBGrid1");
    grid->append();
    gridtest::type(*grid, grid->currentRecord(), "dwbh", QString(21, u'7'));
    gridtest::type(*grid, grid->currentRecord(), "dwmc", QString(81, u'单'));
    ASSERT_TRUE(grid->post());
    EXPECT_EQ(stored("select dwbh as v from qddwb"), QString(20, u'7'));
    EXPECT_EQ(stored("select dwmc as v from qddwb"), QString(80, u'单'));
}

// A character beyond the basic plane (two UTF-16 units) counts as one, as the databases count
// it, and is never cut in half: a box and a list's cell, typed into or pasted into, hold as many
// as the column does, and those are stored whole on both databases.
TEST_P(StationTypedTexts, CharactersBeyondTheBasicPlaneCountAsOne) {
    const QString ji = QString::fromUcs4(U"\U00020BB7");
    {
        TFormqtcs window;
        window.show();
        typeInto(window, {{"Edit1", ji.repeated(101)}, {"Edit2", "店" + ji.repeated(200)}});
        window.findChild<QAbstractButton*>("spSkinButton12")->click();
        EXPECT_EQ(dialogs.messages(), QStringList{"数据保存成功！"});
        EXPECT_EQ(stored("select gsmc as v from dycsb"), ji.repeated(100));
        EXPECT_EQ(stored("select dz as v from dycsb"), "店" + ji.repeated(199));
    }
    TFormqddw window;
    window.show();
    auto* grid = window.findChild<TableGrid*>("DBGrid1");
    grid->append();
    const int row = grid->currentRecord();
    gridtest::clickCell(*grid, row, "dwmc");
    gridtest::typeKeys(*grid, ji.repeated(81)); // the first key opens the cell
    pressKey(gridtest::openEditor(*grid), Qt::Key_Return);
    QApplication::processEvents();
    QGuiApplication::clipboard()->setText(ji.repeated(25));
    grid->focusField("dwbh");
    pressKey(grid, Qt::Key_V, Qt::ControlModifier);
    pressKey(gridtest::openEditor(*grid), Qt::Key_Return);
    QApplication::processEvents();
    ASSERT_TRUE(grid->post());
    EXPECT_EQ(stored("select dwmc as v from qddwb"), ji.repeated(80));
    EXPECT_EQ(stored("select dwbh as v from qddwb"), ji.repeated(20));
}

VQ_DB_TESTS(StationTypedTexts);
