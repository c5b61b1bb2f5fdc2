-- Reissues of lost cards: the old and the new number and what the card carried over. xmm
-- is the new password as fkb.mm stores it (its hash).
create table gzkgs (
    iid IDENTITY,
    ybh TEXT(20),
    xbh TEXT(20),
    khmc TEXT(80),
    tell TEXT(40),
    xmm TEXT(128),
    ye MONEY default 0,
    hkrq DATETIME,
    bkrq DATETIME,
    sfzh TEXT(40),
    cvalue MONEY default 0,
    bz TEXT(20),
    jsr TEXT(40),
    addr TEXT(200),
    klx TEXT(50)
);
create index gzkgs_hkrq on gzkgs (hkrq);
create index gzkgs_ybh on gzkgs (ybh);
