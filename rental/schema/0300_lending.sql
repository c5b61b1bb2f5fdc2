-- Lendable items and their stock. An item is known by its code and name together (the code
-- may be empty), compared as typed names are: without regard to case; one row per pair.
-- Quantities keep four decimals like money, so that the stock adds up exactly.
create table x_wpb (
    iid IDENTITY,
    wpbh CODE(40) not null,
    wpmc CODE(80) not null,
    dw TEXT(20),
    sl MONEY default 0,
    bz TEXT(4)
);
create unique index x_wpb_item on x_wpb (wpbh, wpmc);

-- Loans: one row per item lent to a card holder. bz "否" while out, "是" once returned (ghsj
-- then holds the moment); idbh is the chip serial of the card when it was looked up at lending.
-- A loan keeps the item's code and name, so the item may be deleted while it is out.
create table x_wpjmxb (
    iid IDENTITY,
    khkh TEXT(40),
    khmc TEXT(80),
    wpbh CODE(40),
    wpmc CODE(80),
    dw TEXT(20),
    sl MONEY default 0,
    jcsj DATETIME,
    ghsj DATETIME,
    drq DATE,
    bz TEXT(4),
    czy TEXT(40),
    idbh TEXT(40)
);
create index x_wpjmxb_khkh on x_wpjmxb (khkh, bz);
create index x_wpjmxb_idbh on x_wpjmxb (idbh, bz);
create index x_wpjmxb_drq on x_wpjmxb (drq);
