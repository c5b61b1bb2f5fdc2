-- The rights catalogue: the groups (the main menu's top menus) and their items (the menu
-- items by component name). Filled when the database is created.
create table fcd (
    iid IDENTITY,
    ownerename TEXT(40),
    ownercname TEXT(80)
);
create unique index fcd_ownerename on fcd (ownerename);

create table scd (
    iid IDENTITY,
    ownerename TEXT(40),
    funcename TEXT(40),
    funccname TEXT(80)
);
create index scd_ownerename on scd (ownerename);
