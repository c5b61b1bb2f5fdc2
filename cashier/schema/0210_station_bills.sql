-- Station bills. A bill line has one layout in four tables, so that lines move between them
-- by whole-row copies, column by column in this order: the open lines of the occupied
-- stations (their iid given by the database), the work lines of the checkout in progress, the
-- settled lines and the scratch copy of one settled bill paid later (in these three iid is a
-- plain column carrying the open line's id; a room-time fee line, which has no open line,
-- takes a negative id that no open line can have).
create table ftxhmxlsb (
    iid IDENTITY,
    xh integer,
    fjh CODE(40),
    fjmc TEXT(80),
    zdlsh TEXT(20),
    sgdh TEXT(30),
    reallsh TEXT(20),
    rs smallint default 0,
    djsj DATETIME,
    djrq DATETIME,
    czy TEXT(20),
    xmmc CODE(80),
    pyjsm TEXT(40),
    sl FLOAT default 0,
    yfhdj MONEY default 0,
    xsje MONEY default 0,
    zkd FLOAT default 10,
    zkhje MONEY default 0,
    fwy TEXT(40),
    dyf TEXT(4),
    kwsm TEXT(60),
    khkh TEXT(30),
    jzfs TEXT(40),
    jzsj DATETIME,
    dw TEXT(20),
    tdyy TEXT(100),
    xmmcbz TEXT(120),
    zkdj MONEY default 0,
    dl TEXT(40),
    xl TEXT(40),
    jzr TEXT(20),
    bz TEXT(80),
    xhsj TEXT(40),
    hbbz TEXT(4)
);
create index ftxhmxlsb_fjh on ftxhmxlsb (fjh);

create table ftjzmxlsb (
    iid integer,
    xh integer,
    fjh CODE(40),
    fjmc TEXT(80),
    zdlsh TEXT(20),
    sgdh TEXT(30),
    reallsh TEXT(20),
    rs smallint default 0,
    djsj DATETIME,
    djrq DATETIME,
    czy TEXT(20),
    xmmc CODE(80),
    pyjsm TEXT(40),
    sl FLOAT default 0,
    yfhdj MONEY default 0,
    xsje MONEY default 0,
    zkd FLOAT default 10,
    zkhje MONEY default 0,
    fwy TEXT(40),
    dyf TEXT(4),
    kwsm TEXT(60),
    khkh TEXT(30),
    jzfs TEXT(40),
    jzsj DATETIME,
    dw TEXT(20),
    tdyy TEXT(100),
    xmmcbz TEXT(120),
    zkdj MONEY default 0,
    dl TEXT(40),
    xl TEXT(40),
    jzr TEXT(20),
    bz TEXT(80),
    xhsj TEXT(40),
    hbbz TEXT(4)
);
create index ftjzmxlsb_fjh on ftjzmxlsb (fjh);

create table ftxhmxb (
    iid integer,
    xh integer,
    fjh CODE(40),
    fjmc TEXT(80),
    zdlsh TEXT(20),
    sgdh TEXT(30),
    reallsh TEXT(20),
    rs smallint default 0,
    djsj DATETIME,
    djrq DATETIME,
    czy TEXT(20),
    xmmc CODE(80),
    pyjsm TEXT(40),
    sl FLOAT default 0,
    yfhdj MONEY default 0,
    xsje MONEY default 0,
    zkd FLOAT default 10,
    zkhje MONEY default 0,
    fwy TEXT(40),
    dyf TEXT(4),
    kwsm TEXT(60),
    khkh TEXT(30),
    jzfs TEXT(40),
    jzsj DATETIME,
    dw TEXT(20),
    tdyy TEXT(100),
    xmmcbz TEXT(120),
    zkdj MONEY default 0,
    dl TEXT(40),
    xl TEXT(40),
    jzr TEXT(20),
    bz TEXT(80),
    xhsj TEXT(40),
    hbbz TEXT(4)
);
create index ftxhmxb_reallsh on ftxhmxb (reallsh);
create index ftxhmxb_djrq on ftxhmxb (djrq);

create table ftqdbj (
    iid integer,
    xh integer,
    fjh CODE(40),
    fjmc TEXT(80),
    zdlsh TEXT(20),
    sgdh TEXT(30),
    reallsh TEXT(20),
    rs smallint default 0,
    djsj DATETIME,
    djrq DATETIME,
    czy TEXT(20),
    xmmc CODE(80),
    pyjsm TEXT(40),
    sl FLOAT default 0,
    yfhdj MONEY default 0,
    xsje MONEY default 0,
    zkd FLOAT default 10,
    zkhje MONEY default 0,
    fwy TEXT(40),
    dyf TEXT(4),
    kwsm TEXT(60),
    khkh TEXT(30),
    jzfs TEXT(40),
    jzsj DATETIME,
    dw TEXT(20),
    tdyy TEXT(100),
    xmmcbz TEXT(120),
    zkdj MONEY default 0,
    dl TEXT(40),
    xl TEXT(40),
    jzr TEXT(20),
    bz TEXT(80),
    xhsj TEXT(40),
    hbbz TEXT(4)
);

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
