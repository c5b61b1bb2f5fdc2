-- The grid-edited lists of the station cashier with every column the station cashier uses.
-- Station numbers and names, fee-item names and waiter names are typed names: they compare
-- without regard to case and are unique.
create table ftb (
    iid IDENTITY,
    xh integer,
    fjh CODE(40),
    fjmc CODE(80),
    fjzt TEXT(10),
    ftlx TEXT(80),
    edrs smallint,
    sfjf BOOL default false,
    xybxs smallint,
    dybxs smallint,
    bxfy MONEY,
    bxlfy MONEY default 0,
    fwy TEXT(40),
    xhrs smallint default 0,
    sgdh TEXT(30),
    zdlsh TEXT(20),
    rq DATETIME,
    djsj DATETIME
);
create unique index ftb_fjh on ftb (fjh);
create unique index ftb_fjmc on ftb (fjmc);
create index ftb_fjzt on ftb (fjzt);

create table sfxmb (
    iid IDENTITY,
    xh integer,
    xmmc CODE(80),
    dl TEXT(80),
    xl TEXT(80),
    dw TEXT(20),
    cbdj MONEY,
    yhhdj MONEY,
    sfcykc BOOL default false,
    sfcyjf BOOL default false,
    sfcyyf BOOL default false,
    pyjsm TEXT(80),
    ygtc MONEY
);
create unique index sfxmb_xmmc on sfxmb (xmmc);
create index sfxmb_pyjsm on sfxmb (pyjsm);

create table fwydjb (
    iid IDENTITY,
    xh integer,
    ygxm CODE(40),
    ygxb TEXT(10),
    nl smallint,
    gw TEXT(80),
    bmmc TEXT(80),
    jtzz TEXT(100),
    lxfs TEXT(40),
    sfzh TEXT(40),
    pyjsm TEXT(40)
);
create unique index fwydjb_ygxm on fwydjb (ygxm);
