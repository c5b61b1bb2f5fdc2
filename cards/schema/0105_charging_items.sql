-- Charging items: a kind of vehicle or ride and the deposit asked per vehicle. The name is
-- the join key with the card's item (fkb.cx), the timing modes and the consumption records;
-- saving a name replaces the row of that name, so it is unique (without regard to case and
-- trailing blanks, as names are typed).
create table js_xmb (
    iid IDENTITY,
    sflb CODE(80) not null,
    je MONEY default 0
);
create unique index js_xmb_sflb on js_xmb (sflb);
