-- The stock documents. A saved sheet's lines are archived with the ids they had on the sheet
-- (ids the sheet never gives twice), so an archive holds each sheet line once.
create table cprkbbak (
    iid integer not null,
    pyjsm TEXT(80),
    xmmc TEXT(80),
    rksl FLOAT default 0,
    jhdj MONEY default 0,
    rkje MONEY default 0,
    cplb TEXT(80),
    gysmc TEXT(80),
    czy TEXT(40),
    rkrq DATETIME,
    djh TEXT(40),
    dw TEXT(20),
    zt TEXT(20)
);
create unique index cprkbbak_iid on cprkbbak (iid);
create index cprkbbak_djh on cprkbbak (djh);
create index cprkbbak_rkrq on cprkbbak (rkrq);

create table cpckbbak (
    iid integer not null,
    pyjsm TEXT(80),
    xmmc TEXT(80),
    cksl FLOAT default 0,
    ckdj MONEY default 0,
    ckje MONEY default 0,
    cplb TEXT(80),
    czy TEXT(40),
    ckrq DATETIME,
    djh TEXT(40),
    dw TEXT(20),
    zt TEXT(20)
);
create unique index cpckbbak_iid on cpckbbak (iid);
create index cpckbbak_djh on cpckbbak (djh);
create index cpckbbak_ckrq on cpckbbak (ckrq);

-- The count sheet; its history cppdbbak had only the quantities.
create table cppdb (
    iid IDENTITY,
    cplb TEXT(80),
    xmmc TEXT(80),
    pyjsm TEXT(80),
    dw TEXT(20),
    dj MONEY default 0,
    kcsl FLOAT default 0,
    kcje MONEY,
    pdsl FLOAT default 0,
    pdje MONEY,
    czy TEXT(40),
    pdrq DATETIME
);
alter table cppdbbak add column cplb TEXT(80);
alter table cppdbbak add column xmmc TEXT(80);
alter table cppdbbak add column pyjsm TEXT(80);
alter table cppdbbak add column dw TEXT(20);
alter table cppdbbak add column dj MONEY default 0;
alter table cppdbbak add column kcje MONEY;
alter table cppdbbak add column pdje MONEY;
alter table cppdbbak add column czy TEXT(40);
alter table cppdbbak add column pdrq DATETIME;
create index cppdbbak_cplb on cppdbbak (cplb);

-- Suppliers, picked on the stock-in sheet; kept outside the program.
create table gysmcb (
    iid IDENTITY,
    gysmc TEXT(80)
);
