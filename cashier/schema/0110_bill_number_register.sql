-- The register of station checkout bill numbers.
create table zdlshb (
    iid IDENTITY,
    zdlsh TEXT(40)
);
create index zdlshb_zdlsh on zdlshb (zdlsh);
