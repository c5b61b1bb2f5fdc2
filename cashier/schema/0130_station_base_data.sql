-- The station cashier's pick lists, its settings rows and its packages.
create table ftlxb (
    iid IDENTITY,
    ftlx CODE(80)
);
create table dwb (
    iid IDENTITY,
    dwmc CODE(20)
);
create table gwmcb (
    iid IDENTITY,
    gwmc CODE(80)
);
create table bmmcb (
    iid IDENTITY,
    bmmc CODE(80)
);
create table xlb (
    iid IDENTITY,
    xllx CODE(80)
);
-- The main categories of fee items: seed rows, never edited by the program.
create table dlb (
    iid IDENTITY,
    dllx CODE(80)
);

-- Meal periods, the receipt header, the hour rule and the stock mode: one row each (the meal
-- periods one per period), there from the start, only updated.
create table ccb (
    cc TEXT(10),
    kssj TEXT(10),
    jssj TEXT(10)
);
create table dycsb (
    gsmc TEXT(100),
    dz TEXT(200)
);
create table xsb (
    dy45 TEXT(20),
    xy30 TEXT(20)
);
create table ckglb (
    bz TEXT(10)
);
-- The password that allows a manual discount at checkout, as a salted slow hash.
create table test3 (
    ygbh TEXT(128)
);

create table tcmlb (
    iid IDENTITY,
    pyjsmtc TEXT(80),
    tcmc CODE(80)
);
create unique index tcmlb_tcmc on tcmlb (tcmc);
create table tcszb (
    iid IDENTITY,
    pyjsmtc TEXT(80),
    tcmc CODE(80),
    xmmc CODE(80),
    dw TEXT(20),
    yfhdj MONEY,
    djrq DATETIME,
    czy TEXT(40),
    pyjsm TEXT(80),
    dl TEXT(80),
    xl TEXT(80),
    sl FLOAT default 1
);
create unique index tcszb_tcmc_xmmc on tcszb (tcmc, xmmc);
