-- The renters of vehicle cards: the register keeps the latest name and phone of each ID
-- number (one row per ID number; ID numbers compare without case, as their check letter X
-- may be typed either way), and every start with a photo adds a renter photo (JPEG); earlier
-- photos of the same renter stay.
create table js_fyb (
    iid IDENTITY,
    xm TEXT(40),
    sfzh CODE(40) not null,
    lxdh TEXT(40),
    bzsm TEXT(200)
);
create unique index js_fyb_sfzh on js_fyb (sfzh);

create table x_xhtpb (
    iid IDENTITY,
    sfzh CODE(40) not null,
    tp BLOB,
    drq DATE
);
create index x_xhtpb_sfzh on x_xhtpb (sfzh);
