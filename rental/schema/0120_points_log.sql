-- Points log: one row per consumption that earned points on a member card, and the negative
-- row of a deleted goods bill. djh is the bill number of the record that booked the row, so
-- that voiding a record reverses exactly its points. A new row is never voided.
create table js_jfb (
    iid IDENTITY,
    khkh TEXT(40),
    khmc TEXT(80),
    klx TEXT(50),
    drq DATE,
    xhje MONEY default 0,
    jf FLOAT default 0,
    czy TEXT(40),
    bzsm TEXT(200),
    sfzf TEXT(4) default '否',
    djh TEXT(40)
);
create index js_jfb_khkh on js_jfb (khkh);
create index js_jfb_drq on js_jfb (drq);
create index js_jfb_djh on js_jfb (djh);
