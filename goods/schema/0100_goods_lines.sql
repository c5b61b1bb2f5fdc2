-- Goods lines posted against a card, one row per line of a goods bill. Open lines ("否")
-- are paid by the card's next ride, which gives them its own bill number.
create table js_spxhmxb (
    iid IDENTITY,
    khkh TEXT(40),
    khmc TEXT(80),
    spbh TEXT(40),
    spmc TEXT(80),
    dw TEXT(20),
    dj MONEY,
    sl FLOAT,
    je MONEY,
    zk FLOAT,
    zkhje MONEY,
    drq DATE,
    czy TEXT(40),
    djh TEXT(40),
    sfjz TEXT(4),
    sfczk TEXT(4),
    rq DATETIME,
    qye MONEY
);
create index js_spxhmxb_khkh on js_spxhmxb (khkh, sfjz);
create index js_spxhmxb_djh on js_spxhmxb (djh);
create index js_spxhmxb_rq on js_spxhmxb (rq);
