-- Top-up vouchers, and the voucher row of every member card issued (fkbz "是"); a new row
-- is a top-up. Amounts of a count card are uses.
create table czpzb (
    iid IDENTITY,
    czpzh TEXT(20),
    khkh TEXT(20),
    khmc TEXT(80),
    sfzh TEXT(40),
    yye MONEY default 0,
    xye MONEY default 0,
    czrq DATETIME,
    czje MONEY default 0,
    jsr TEXT(40),
    dczrq DATE,
    xsje MONEY default 0,
    fd TEXT(10),
    skfs TEXT(20),
    yxrq DATETIME,
    klx TEXT(50),
    fkbz TEXT(4) default '否',
    czy TEXT(40)
);
create index czpzb_czpzh on czpzb (czpzh);
create index czpzb_khkh on czpzb (khkh);
create index czpzb_czrq on czpzb (czrq);

-- Refunds: the balance the card held and the amount paid back.
create table tkb (
    iid IDENTITY,
    khkh TEXT(20),
    khmc TEXT(80),
    tkje MONEY default 0,
    tkrq DATE,
    czy TEXT(40),
    rq DATETIME,
    skfs TEXT(20),
    klx TEXT(50),
    tkjez FLOAT default 0
);
create index tkb_khkh on tkb (khkh);
create index tkb_rq on tkb (rq);
