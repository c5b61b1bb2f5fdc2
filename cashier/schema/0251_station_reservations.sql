-- Reservations of a station for a meal period of a day: one per station, meal period and day.
create table ftydb (
    iid IDENTITY,
    fjh CODE(40),
    fjmc TEXT(80),
    rs integer default 0,
    ydsj DATETIME,
    drq DATETIME,
    sj TEXT(8),
    dh TEXT(60),
    bz TEXT(100),
    cs TEXT(10),
    czy TEXT(40)
);
create unique index ftydb_fjh_cs_drq on ftydb (fjh, cs, drq);
create index ftydb_drq on ftydb (drq);
