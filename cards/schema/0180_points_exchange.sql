-- Points exchanges: what a card gave up, and the points it had left. bz is "正常", or "作废"
-- once the exchange was reversed and its points given back.
create table jfdhmxb (
    iid IDENTITY,
    khkh TEXT(20),
    khmc TEXT(80),
    addr TEXT(200),
    tell TEXT(40),
    bcdhjf FLOAT default 0,
    yjf FLOAT default 0,
    rq DATE,
    czy TEXT(40),
    bz TEXT(10),
    sm TEXT(200)
);
create index jfdhmxb_rq on jfdhmxb (rq);
create index jfdhmxb_khkh on jfdhmxb (khkh);
