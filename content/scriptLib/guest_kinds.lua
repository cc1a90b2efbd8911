-- The kinds of guests every restaurant knows (the game's customer templates): their row in the
-- people sheet, the text shown when Rollo grabs one out of a fight (a translation key, or empty),
-- the satisfaction they come in with (0..100), and the timings of the simulation in seconds: how
-- long their patience lasts in the queue, ordering, waiting for the food and for the bill, the
-- grace time next to a neighbour they dislike, the time they read the menu and eat.
-- The game keeps templates for the whole run, so every level uses the same ones.
local kinds = {
    {name = "regular", row = 0, grab = "", satisfaction = 80,
     queuePatience = 20, orderPatience = 20, foodPatience = 22, payPatience = 20, neighbourGrace = 10,
     readingTime = 4, eatingTime = 8},
    {name = "student", row = 1, grab = "level.grab.student", satisfaction = 70,
     queuePatience = 17, orderPatience = 17, foodPatience = 20, payPatience = 17, neighbourGrace = 10,
     readingTime = 3, eatingTime = 6},
    {name = "business", row = 2, grab = "level.grab.business", satisfaction = 80,
     queuePatience = 14, orderPatience = 14, foodPatience = 17, payPatience = 14, neighbourGrace = 8,
     readingTime = 5, eatingTime = 7},
    {name = "granny", row = 3, grab = "", satisfaction = 100,
     queuePatience = 25, orderPatience = 22, foodPatience = 25, payPatience = 22, neighbourGrace = 12,
     readingTime = 6, eatingTime = 10},
    {name = "grump", row = 4, grab = "level.grab.grump", satisfaction = 60,
     queuePatience = 14, orderPatience = 13, foodPatience = 15, payPatience = 13, neighbourGrace = 6,
     readingTime = 4, eatingTime = 7},
    {name = "child", row = 6, grab = "level.grab.child", satisfaction = 80,
     queuePatience = 13, orderPatience = 13, foodPatience = 14, payPatience = 13, neighbourGrace = 8,
     readingTime = 3, eatingTime = 5},
    {name = "critic", row = 7, grab = "level.grab.critic", satisfaction = 70,
     queuePatience = 15, orderPatience = 14, foodPatience = 15, payPatience = 14, neighbourGrace = 8,
     readingTime = 6, eatingTime = 8},
    -- What the zombify spell turns a guest into: slow to lose patience, happy with anything.
    {name = "zombie", row = 0, grab = "level.grab.zombie", satisfaction = 100,
     queuePatience = 60, orderPatience = 60, foodPatience = 60, payPatience = 60, neighbourGrace = 30,
     readingTime = 4, eatingTime = 6},
}

-- Who cannot stand whom at the next table (how much the kind likes the neighbour): a guest
-- loses ten times the sum in satisfaction at once and again every grace time, and one who runs out
-- of patience next to a guest it dislikes starts a fight.
kinds.attractions = {
    {kind = "grump", neighbour = "student", value = -5}, {kind = "grump", neighbour = "child", value = -5},
    {kind = "critic", neighbour = "child", value = -4}, {kind = "business", neighbour = "student", value = -3},
    {kind = "student", neighbour = "grump", value = -2}, {kind = "critic", neighbour = "student", value = -3},
    {kind = "business", neighbour = "child", value = -3},
}

function kinds.find(name)
    for _, kind in ipairs(kinds) do
        if kind.name == name then return kind end
    end
end

return kinds
