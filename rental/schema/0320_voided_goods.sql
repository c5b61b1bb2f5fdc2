-- A void deletes the goods lines that were paid with the record, and they cannot be brought
-- back: the record keeps "是" here when its void deleted any, so that the void is not undone
-- without them.
alter table js_jsmxb add zfscsp TEXT(4) default '否';
