-- The goods catalogue: what can be sold against a card. An item is known by its number and
-- name together (neither is unique alone; the number may be empty), compared as typed names
-- are: without regard to case. No stock is kept for goods.
create table js_spmcb (
    iid IDENTITY,
    spbh CODE(40),
    spmc CODE(80),
    dw TEXT(20),
    dj MONEY default 0,
    sfdz TEXT(4)
);
create index js_spmcb_spbh on js_spmcb (spbh);
create index js_spmcb_spmc on js_spmcb (spmc);
