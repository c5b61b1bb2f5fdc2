-- Points that settled station bills earned for a member card, one row per bill.
create table xfjfhzb (
    iid IDENTITY,
    reallsh TEXT(40),
    khkh TEXT(20),
    bcjf FLOAT default 0,
    rq DATE,
    czy TEXT(40)
);
create index xfjfhzb_rq on xfjfhzb (rq);
create index xfjfhzb_khkh on xfjfhzb (khkh);
