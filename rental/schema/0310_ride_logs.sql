-- Cancelled ride starts: one row per start cancelled from the card status list, with the
-- card as it was at the cancel. kssj is the cancelled start and qxsj the moment of the cancel,
-- both kept as the text they were shown as; drq is the day of the cancel.
create table x_qxb (
    iid IDENTITY,
    khkh TEXT(20),
    khmc TEXT(80),
    klx TEXT(50),
    kzk FLOAT,
    kbz TEXT(4),
    cx TEXT(80),
    ye MONEY default 0,
    kssj TEXT(30),
    snr TEXT(40),
    bzsm TEXT(245),
    drq DATE,
    qxsj TEXT(30),
    czy TEXT(40)
);
create index x_qxb_khkh on x_qxb (khkh);
create index x_qxb_drq on x_qxb (drq);

-- Vehicle changes during a ride: the card (vehicle) before and after, the ride's start, the
-- renter and the charging item. A member ride keeps its card: before and after are the same.
create table x_hcb (
    iid IDENTITY,
    hcqbh TEXT(20),
    hcqmc TEXT(50),
    hchbh TEXT(20),
    hchmc TEXT(50),
    djsj DATETIME,
    bzsm TEXT(252),
    drq DATE,
    hcsj DATETIME,
    xmz TEXT(40),
    sfzhz TEXT(40),
    lxdh TEXT(40),
    hcsc FLOAT default 0,
    jsff TEXT(80)
);
create index x_hcb_drq on x_hcb (drq);
