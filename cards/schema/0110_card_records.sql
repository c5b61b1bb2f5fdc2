-- Cards and their companion rows, all keyed by the card number khkh. History rows of other
-- tables keep a card's old number after a reissue or refund, so nothing refers to khkh by a
-- foreign key.

-- The card master. Type and item names compare as the type and item tables compare them:
-- without regard to case and trailing blanks. A new card starts idle and unlocked, with no
-- points, no balance and no ride figures: the swipe counts sfzy and sdf as set unless they
-- read "否", and the point counters are only ever changed in place.
create table fkb (
    iid IDENTITY,
    khkh TEXT(20) not null,
    khmc TEXT(80),
    sfzh TEXT(40),
    addr TEXT(200),
    tell TEXT(40),
    bkrq DATETIME,
    cvalue MONEY default 0,
    mm TEXT(100),
    ye MONEY default 0,
    dbkrq DATE,
    jsr TEXT(40),
    csrq TEXT(10),
    kzk FLOAT default 10,
    fd TEXT(40),
    kbz TEXT(4),
    bzsm TEXT(200),
    klx CODE(50),
    cx CODE(80),
    snr TEXT(40),
    czy TEXT(40),
    yxrq DATETIME,
    sfzy TEXT(4) default '否',
    kssj DATETIME,
    sc FLOAT default 0,
    dqxhje MONEY default 0,
    sdf TEXT(4) default '否',
    sdsj DATETIME,
    yjyj MONEY default 0,
    yjrq DATETIME,
    xhrs FLOAT default 0,
    xmz TEXT(40),
    sfzhz TEXT(40),
    lxdh TEXT(40),
    zwmc TEXT(20),
    hcsc FLOAT default 0,
    yjf FLOAT default 0,
    kdhzjf FLOAT default 0
);
-- The swipe finds a card by its number, its chip serial or the holder's phone.
create unique index fkb_khkh on fkb (khkh);
create index fkb_snr on fkb (snr);
create index fkb_tell on fkb (tell);
create index fkb_klx on fkb (klx);
create index fkb_dbkrq on fkb (dbkrq);

-- The loss register: gsflag "N" normal, "Y" reported lost (the card is refused everywhere).
-- sfzh holds the holder's name; drq is set only for batch-issued cards.
create table gsb (
    iid IDENTITY,
    khkh TEXT(20),
    sfzh TEXT(80),
    gsflag TEXT(1) default 'N',
    drq DATETIME
);
create index gsb_khkh on gsb (khkh);
create index gsb_drq on gsb (drq);

-- Issue vouchers: the permanent record of each issued card.
create table bkpzh (
    iid IDENTITY,
    khkh TEXT(20),
    bkrq DATETIME,
    khmc TEXT(80),
    jbr TEXT(40),
    cvalue MONEY default 0,
    ye MONEY default 0
);
create index bkpzh_khkh on bkpzh (khkh);

-- Member photos: at most one JPEG per card.
create table x_tpb (
    iid IDENTITY,
    khkh TEXT(20),
    tp BLOB
);
create unique index x_tpb_khkh on x_tpb (khkh);
