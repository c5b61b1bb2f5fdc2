-- The reissue log: one row per lost card moved to a new number (ybh old, xbh new), with what
-- the card carried over. xmm is the new password as stored in fkb.mm (its hash).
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
create index gzkgs_ybh on gzkgs (ybh);
create index gzkgs_hkrq on gzkgs (hkrq);
