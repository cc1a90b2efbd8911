-- The kinds of guests every restaurant knows: their row in the people sheet, the text shown when
-- Rollo grabs one out of a fight (a translation key, or empty), then the eight timings of the
-- simulation: queue, ordering, food and paying patience intervals, neighbour grace time, initial
-- satisfaction, menu reading time and eating time (seconds, satisfaction 0..100).
-- The game keeps templates for the whole run, so every level uses the same ones.
local kinds = {
    {name = "regular", row = 0, grab = "", times = {20, 20, 22, 20, 10, 80, 4, 8}},
    {name = "student", row = 1, grab = "level.grab.student", times = {17, 17, 20, 17, 10, 70, 3, 6}},
    {name = "business", row = 2, grab = "level.grab.business", times = {14, 14, 17, 14, 8, 80, 5, 7}},
    {name = "granny", row = 3, grab = "", times = {25, 22, 25, 22, 12, 100, 6, 10}},
    {name = "grump", row = 4, grab = "level.grab.grump", times = {14, 13, 15, 13, 6, 60, 4, 7}},
    {name = "child", row = 6, grab = "level.grab.child", times = {13, 13, 14, 13, 8, 80, 3, 5}},
    {name = "critic", row = 7, grab = "level.grab.critic", times = {15, 14, 15, 14, 8, 70, 6, 8}},
    -- What the zombify spell turns a guest into: slow to lose patience, happy with anything.
    {name = "zombie", row = 0, grab = "level.grab.zombie", times = {60, 60, 60, 60, 30, 100, 4, 6}},
}

-- Who cannot stand whom at the next table (template, disliked template, attraction): a guest
-- loses ten times the sum in satisfaction at once and again every grace time, and one who runs out
-- of patience next to a guest it dislikes starts a fight.
kinds.attractions = {
    {"grump", "student", -5}, {"grump", "child", -5}, {"critic", "child", -4}, {"business", "student", -3},
    {"student", "grump", -2}, {"critic", "student", -3}, {"business", "child", -3},
}

function kinds.find(name)
    for _, kind in ipairs(kinds) do
        if kind.name == name then return kind end
    end
end

return kinds
