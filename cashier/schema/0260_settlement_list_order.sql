-- The daily business list and the waiters' commission come in these orders; a year of rows
-- read in index order is not sorted on the server's disk.
create index ftxhhzb_djrq_iid on ftxhhzb (djrq, iid);
create index ygtcb_ygxm_iid on ygtcb (ygxm, iid);
