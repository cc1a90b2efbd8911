-- The second restaurant, the Stone Cellar: the same hall plan as the diner under a vaulted stone
-- floor, busier and with pickier guests.
local r = {}
for key, value in pairs(require("restaurant_1")) do r[key] = value end
r.id = 2
r.title = "restaurant.2.title"
r.floor = "Level/Floor2"
r.music = "music/restaurant_2.ogg"
return r
