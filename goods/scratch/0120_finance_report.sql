-- The financial report being printed: one row of the texts the statistics window shows.
-- tjczy is the operator the figures were totalled for ("所有" for every operator); czy is
-- that operator, or the one who printed the report when the figures cover everybody.
create table tb_cwbb (
    sydw TEXT(200),
    fkje TEXT(40),
    czje TEXT(40),
    xjje TEXT(40),
    kxhje TEXT(40),
    tkje TEXT(40),
    srje TEXT(40),
    czy TEXT(40),
    bzsm TEXT(200),
    xjjez TEXT(40),
    wx TEXT(40),
    zfb TEXT(40),
    yh TEXT(40),
    qt TEXT(40),
    tjczy TEXT(40)
);
