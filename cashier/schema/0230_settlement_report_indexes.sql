-- The settlement reports read the settled lines by their settlement time and the member
-- vouchers by their business day.
create index ftxhmxb_jzsj on ftxhmxb (jzsj);
create index xhpzhhz_drq on xhpzhhz (drq);
