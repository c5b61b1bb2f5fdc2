-- Every bill and voucher number handed out (XH, SP, CZ), whether its bill was written or
-- abandoned: the key keeps two desks, also two desks of one operator, from taking one number.
-- A number taken inside a writing transaction goes with it when it rolls back; a number shown
-- when a bill starts is kept, so that no other desk takes it meanwhile.
create table bill_numbers (
    number TEXT(20) primary key,
    taken DATETIME
);
