-- The goods receipt being printed: its header (one row) and its lines, in print order.
-- A balance left empty prints blank.
create table tb_khb (
    khkh TEXT(40),
    khmc TEXT(80),
    qye MONEY,
    hye MONEY,
    zkhje MONEY,
    djh TEXT(40),
    czy TEXT(40),
    drq TEXT(20),
    gsbt TEXT(200)
);
create table tb_mxb (
    spbh TEXT(40),
    spmc TEXT(80),
    dw TEXT(20),
    dj MONEY,
    sl FLOAT,
    je MONEY,
    zk FLOAT,
    zkhje MONEY,
    djh TEXT(40)
);
