-- The financial statistics sum the standing records of a period by card kind, card type and
-- payment method. In this order the sums are read from the index alone, one group after the
-- other, with nothing to sort: a year of records in a fraction of a second.
create index js_jsmxb_sums on js_jsmxb (sfzf, kbz, klx, skfs, rq, czy, zkhje);
