-- Tables of the station cashier that are edited in grids (their save checks sit in the data
-- module). Further columns and tables come with the station cashier itself.
create table ftb (
    iid IDENTITY,
    xh integer,
    fjh TEXT(40),
    fjmc TEXT(80),
    fjzt TEXT(10),
    ftlx TEXT(40),
    edrs smallint,
    sfjf MONEY,
    xybxs MONEY,
    dybxs MONEY,
    bxfy MONEY
);
create index ftb_fjh on ftb (fjh);
create index ftb_fjmc on ftb (fjmc);

create table sfxmb (
    iid IDENTITY,
    xh integer,
    xmmc TEXT(80),
    dl TEXT(80),
    xl TEXT(80),
    dw TEXT(20),
    cbdj MONEY,
    yhhdj MONEY,
    sfcykc BOOL default false,
    sfcyjf BOOL default false,
    sfcyyf BOOL default false,
    pyjsm TEXT(40),
    ygtc MONEY
);
create index sfxmb_xmmc on sfxmb (xmmc);

create table cpkcb (
    iid IDENTITY,
    cplb TEXT(80),
    xmmc TEXT(80),
    pyjsm TEXT(40),
    dw TEXT(20),
    dj MONEY default 0,
    kcsl FLOAT default 0,
    kcje MONEY default 0
);
create index cpkcb_xmmc on cpkcb (xmmc);

create table qddwb (
    iid IDENTITY,
    dwbh TEXT(20),
    dwmc TEXT(80),
    bz TEXT(80),
    zkd FLOAT
);
create index qddwb_dwmc on qddwb (dwmc);

create table fwydjb (
    iid IDENTITY,
    xh integer,
    ygxm TEXT(40),
    ygxb TEXT(10),
    nl smallint,
    gw TEXT(40),
    bmmc TEXT(40),
    jtzz TEXT(100),
    lxfs TEXT(40),
    sfzh TEXT(40),
    pyjsm TEXT(40)
);
create index fwydjb_ygxm on fwydjb (ygxm);

create table cprkb (
    iid IDENTITY,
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
    zt TEXT(20),
    pyjsm TEXT(40)
);

create table cpckb (
    iid IDENTITY,
    xmmc TEXT(80),
    cksl FLOAT default 0,
    ckdj MONEY default 0,
    ckje MONEY default 0,
    cplb TEXT(80),
    czy TEXT(40),
    ckrq DATETIME,
    djh TEXT(40),
    dw TEXT(20),
    zt TEXT(20),
    pyjsm TEXT(40)
);

create table cppdbbak (
    iid IDENTITY,
    kcsl FLOAT default 0,
    pdsl FLOAT default 0
);
