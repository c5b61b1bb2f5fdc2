-- The card queries look up top-up vouchers by business date, cards by birthday and the
-- loss register by its flag.
create index czpzb_dczrq on czpzb (dczrq);
create index fkb_csrq on fkb (csrq);
create index gsb_gsflag on gsb (gsflag);
