-- Items lent against a card, one row per loan line; bz "是" once returned. ghsj stays empty
-- text until the return.
create table x_wpjmxb (
    iid IDENTITY,
    khkh TEXT(40),
    khmc TEXT(80),
    wpbh TEXT(40),
    wpmc TEXT(80),
    dw TEXT(20),
    sl FLOAT default 0,
    jcsj TEXT(20),
    ghsj TEXT(20),
    drq DATE,
    bz TEXT(4) default '否',
    czy TEXT(40),
    idbh TEXT(40)
);
create index x_wpjmxb_khkh on x_wpjmxb (khkh);
create index x_wpjmxb_idbh on x_wpjmxb (idbh);
create index x_wpjmxb_drq on x_wpjmxb (drq);
