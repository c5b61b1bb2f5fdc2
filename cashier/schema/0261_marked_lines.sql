-- The lines taken back or given free are a few among many: a period's are found by these
-- indexes without reading every line of the period.
create index ftxhmxb_returned on ftxhmxb (jzsj) where xmmcbz like '%退单%';
create index ftxhmxb_given on ftxhmxb (jzsj) where xmmcbz like '%赠单%';
