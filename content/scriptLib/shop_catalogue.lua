-- The shop's items in the order shown. ranks[1] is rank 0 (what a player has before buying);
-- each later rank has its price and the value the level reads for the item:
--   shoes          the waiter's speed factor
--   lightning_rod  owned from rank 1 (Rollo's jump)
--   patience       the satisfaction the patience spell gives
--   the other four the spell's cool-down in seconds (0: the level's own)
local function cooldown(name)
    return {name = name, ranks = {{value = 0}, {value = 24, price = 150}, {value = 18, price = 300},
                                  {value = 12, price = 480}}}
end

return {
    {name = "shoes", ranks = {{value = 1}, {value = 1.2, price = 150}, {value = 1.45, price = 300},
                              {value = 1.75, price = 500}}},
    {name = "lightning_rod", ranks = {{value = 0}, {value = 1, price = 400}}},
    {name = "patience", ranks = {{value = 20}, {value = 30, price = 120}, {value = 40, price = 260},
                                 {value = 55, price = 420}}},
    cooldown("speed"),
    cooldown("zombify"),
    cooldown("raincheck"),
    cooldown("tableswap"),
}
