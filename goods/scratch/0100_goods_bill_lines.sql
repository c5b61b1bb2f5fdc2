-- The lines of the one goods bill being entered at this workstation.
create table js_spxhmxlsb (
    iid IDENTITY,
    khkh TEXT(40),
    khmc TEXT(80),
    spbh TEXT(40),
    spmc TEXT(80),
    dw TEXT(20),
    dj MONEY,
    sl FLOAT,
    je MONEY,
    zk FLOAT,
    zkhje MONEY,
    drq DATE,
    czy TEXT(40),
    djh TEXT(40)
);
