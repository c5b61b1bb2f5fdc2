-- The operator log: the exit record of each logged-in operator.
create table yhczrz (
    yhid IDENTITY,
    yhmc TEXT(10),
    sbsj TEXT(40),
    xbsj TEXT(40),
    drq DATE
);
create index yhczrz_drq on yhczrz (drq);
