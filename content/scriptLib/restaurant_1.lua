-- The first restaurant, the Lamplight Diner: wooden floor, two queue lanes on the carpet by the
-- door, the kitchen counter along the top wall. Shared by the levels played here.
return {
    id = 1,
    title = "restaurant.1.title",
    floor = "Level/Floor",
    music = "music/restaurant_1.ogg",
    -- Queue lanes: x of the lane, feet of the first group, step to the next, the clickable strip.
    queues = {
        {id = 1, x = 82, front = 268, step = 86, left = 22, right = 142},
        {id = 2, x = 202, front = 268, step = 86, left = 142, right = 262},
    },
    queueTop = 196, queueBottom = 664,
    door = {x = 94, y = 790},
    -- The order window ("ko") and the pick-up counter ("kf"), with the spots the waiter stands at.
    kitchen = {
        order = {left = 540, right = 760, top = 48, bottom = 176, spotX = 650, spotY = 214},
        food = {left = 772, right = 1014, top = 48, bottom = 176, spotX = 890, spotY = 214},
    },
    rolloHome = {x = 960, y = 716},
    -- Where the Murga comes in and waits.
    murgaDoor = {x = 300, y = 800}, murgaSpot = {x = 300, y = 250},
}
