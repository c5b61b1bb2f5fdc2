-- Card types: the points rate in percent, the discount in tenths (10 = none), whether the
-- card needs a password and whether it holds a stored value.
create table fyklxb (
    iid IDENTITY,
    klx CODE(50),
    jfl FLOAT default 0,
    zk FLOAT default 10,
    sfymm BOOL default false,
    sfczk BOOL default false
);
create index fyklxb_klx on fyklxb (klx);
