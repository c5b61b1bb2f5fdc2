-- Station bills: their summaries, side records and the cashier list (the four tables of
-- their lines are made by cashier/schema.cpp from one column list).

-- One row per settled bill; its number ties it to its lines and side records.
create table ftxhhzb (
    iid IDENTITY,
    fjh CODE(40),
    fjmc TEXT(80),
    zdlsh TEXT(20),
    sgdh TEXT(30),
    rs smallint default 0,
    djsj DATETIME,
    djrq DATETIME,
    czy TEXT(20),
    yfhdj MONEY default 0,
    xsje MONEY default 0,
    zkd FLOAT default 10,
    zkhje MONEY default 0,
    fwy TEXT(40),
    khkh TEXT(30),
    btje MONEY default 0,
    cbje MONEY default 0,
    qtje MONEY default 0,
    lsxje MONEY default 0,
    zjje MONEY default 0,
    sgsryhje MONEY default 0,
    zhsxsje MONEY,
    fpje MONEY default 0,
    jzfs TEXT(40),
    jzsj DATETIME,
    jzr TEXT(20),
    reallsh TEXT(20) not null,
    nyf TEXT(6),
    xjjer MONEY,
    yhkjer MONEY,
    qdjer MONEY,
    sfybz TEXT(4) default '否'
);
create unique index ftxhhzb_reallsh on ftxhhzb (reallsh);
create index ftxhhzb_jzsj on ftxhhzb (jzsj);
create index ftxhhzb_nyf on ftxhhzb (nyf);

-- Member consumption vouchers: one row per bill paid with a member card.
create table xhpzhhz (
    iid IDENTITY,
    xhpzh TEXT(20),
    khkh TEXT(20),
    khmc TEXT(80),
    yhhje MONEY default 0,
    xye MONEY default 0,
    jsr TEXT(40),
    rq DATETIME,
    yye MONEY default 0,
    yhje MONEY default 0,
    sfzh TEXT(40),
    drq DATE,
    xhzt TEXT(20),
    djh TEXT(30),
    fd TEXT(40),
    xhje MONEY default 0,
    kzk FLOAT default 10,
    kbz TEXT(4)
);
create index xhpzhhz_xhpzh on xhpzhhz (xhpzh);
create index xhpzhhz_khkh on xhpzhhz (khkh);
create index xhpzhhz_rq on xhpzhhz (rq);

-- Waiters' commission: one row per settled line whose item pays one.
create table ygtcb (
    iid IDENTITY,
    ygxm TEXT(40),
    xmmc TEXT(120),
    sl FLOAT default 0,
    dwtcje MONEY default 0,
    ztcje MONEY default 0,
    rq DATETIME,
    zdlsh TEXT(20),
    xmdj MONEY default 0
);
create index ygtcb_zdlsh on ygtcb (zdlsh);
create index ygtcb_rq on ygtcb (rq);

-- The cashier list: the occupied stations waiting to be picked, and those picked for the
-- next checkout (a station is picked once).
create table dxjzfjb (
    iid IDENTITY,
    fjh CODE(40),
    fjmc TEXT(80)
);
create table zbjzfjb (
    iid IDENTITY,
    fjh CODE(40),
    fjmc TEXT(80)
);
create unique index zbjzfjb_fjh on zbjzfjb (fjh);
