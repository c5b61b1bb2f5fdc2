-- Cancelled ride starts: one row per start cancelled from the card status list, with the
-- card as it stood and the operator's reason.
create table x_qxb (
    iid IDENTITY,
    khkh TEXT(40),
    khmc TEXT(80),
    klx TEXT(50),
    kzk FLOAT,
    kbz TEXT(4),
    cx TEXT(80),
    ye MONEY default 0,
    kssj DATETIME,
    snr TEXT(40),
    bzsm TEXT(245),
    drq DATE,
    qxsj TEXT(20),
    czy TEXT(40)
);
create index x_qxb_khkh on x_qxb (khkh);
create index x_qxb_drq on x_qxb (drq);
