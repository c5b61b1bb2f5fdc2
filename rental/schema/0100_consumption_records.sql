-- Consumption records: one row per settled ride, count-card charge or manual consumption.
-- Amounts are money, or uses for a count card. A new row is never voided.
create table js_jsmxb (
    iid IDENTITY,
    djh TEXT(40),
    khkh TEXT(40),
    khmc TEXT(80),
    klx TEXT(50),
    kzk FLOAT,
    sflb TEXT(80),
    dwje MONEY default 0,
    kssj DATETIME,
    jssj DATETIME,
    sc FLOAT default 0,
    zje MONEY default 0,
    zkhje MONEY default 0,
    yye MONEY default 0,
    xye MONEY default 0,
    rq DATETIME,
    drq DATE,
    czy TEXT(40),
    kbz TEXT(4),
    bzsm TEXT(200),
    spzkhje MONEY default 0,
    zjer MONEY default 0,
    xhrs FLOAT default 0,
    skfs TEXT(20),
    yjje MONEY default 0,
    xmz TEXT(40),
    sfzhz TEXT(40),
    lxdh TEXT(40),
    jzkh TEXT(40),
    jzxm TEXT(80),
    jzzk FLOAT,
    spxhje MONEY default 0,
    sfzf TEXT(4) default '否'
);
create index js_jsmxb_djh on js_jsmxb (djh);
create index js_jsmxb_khkh on js_jsmxb (khkh);
create index js_jsmxb_rq on js_jsmxb (rq);
create index js_jsmxb_drq on js_jsmxb (drq);
