-- What a points row added to the card's points yjf: a ride adds its points rounded to two
-- decimals, the others as the row books them. A void takes back exactly this. Rows booked
-- before the column have none; their increment follows from jf (see the void).
alter table js_jfb add yjfzj FLOAT;
