-- Operators: the code typed at login, the name written into records, the hash of the numeric
-- password (made wide enough by 0135), the three-character id of bill numbers and the largest
-- discount the operator may grant at the station cashier. One row per code, compared
-- without regard to case (typed codes are trimmed); two codes that differ only in case or
-- trailing blanks cannot both exist.
create table userk (
    iid IDENTITY,
    dm CODE(7),
    loginuser TEXT(10),
    pd TEXT(64),
    grant1 TEXT(50),
    userid TEXT(3),
    yfjejx MONEY default 0
);
create unique index userk_dm on userk (lower(rtrim(dm)));
create index userk_userid on userk (userid);

-- Rights: one row per group or item granted to an operator (loginuser holds the code).
create table yhqxb (
    iid IDENTITY,
    loginuser CODE(20),
    funcename TEXT(40),
    funccname TEXT(80)
);
create index yhqxb_loginuser on yhqxb (loginuser);
