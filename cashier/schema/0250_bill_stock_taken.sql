-- Whether the checkout took a settled bill's items out of stock, so that putting the bill back
-- to unsettled returns exactly what was taken. Bills settled before it was kept hold none.
alter table ftxhhzb add column jkc BOOL;
