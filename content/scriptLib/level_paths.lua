-- Walking on paths: a navigation graph (the navmesh library) laid over the floor as a grid of
-- points that keeps clear of the tables and the guests seated at them, and the way from any spot
-- to any other along it.
-- Walkers follow the waypoints themselves, so many can walk at once on the one graph.
local paths = {}

local STEP = 34          -- grid spacing (view pixels)
local CLEARANCE = 14     -- how far a line must keep from a table top

local obstacles = {}
local nodes = {}         -- index + 1 -> {x, y}

-- A table with its chairs and the guests on them, as a box around its centre: the seats are 46
-- pixels either side of the middle, and a seated guest's head is up to 28 pixels above the top.
local function tableBox(t)
    local halfHeight = t.capacity == 6 and 48 or 30
    return {left = t.x - 54, right = t.x + 54, top = t.y - halfHeight - 10, bottom = t.y + halfHeight + 2}
end

local function insideBox(x, y, b, margin)
    return x > b.left - margin and x < b.right + margin and y > b.top - margin and y < b.bottom + margin
end

-- Whether the straight line from (x1, y1) to (x2, y2) keeps clear of every table (sampled every
-- few pixels, which is plenty at these sizes). A table whose box holds an end of the line (a seat
-- at it) does not count: the way to a chair has to go in.
function paths.clear(x1, y1, x2, y2, margin)
    margin = margin or CLEARANCE
    local dx, dy = x2 - x1, y2 - y1
    local steps = math.max(1, math.ceil(math.sqrt(dx * dx + dy * dy) / 6))
    local inWay = {}
    for _, b in ipairs(obstacles) do
        if not insideBox(x1, y1, b, margin) and not insideBox(x2, y2, b, margin) then inWay[#inWay + 1] = b end
    end
    for i = 0, steps do
        local x, y = x1 + dx * i / steps, y1 + dy * i / steps
        for _, b in ipairs(inWay) do
            if insideBox(x, y, b, margin) then return false end
        end
    end
    return true
end

-- Builds the graph for a layout: tables (with x, y, capacity) and the walkable area.
function paths.build(tables, area)
    navmesh.create()
    obstacles, nodes = {}, {}
    for _, t in ipairs(tables) do obstacles[#obstacles + 1] = tableBox(t) end
    local grid = {}
    local columns = math.floor((area.right - area.left) / STEP)
    local rows = math.floor((area.bottom - area.top) / STEP)
    for row = 0, rows do
        grid[row] = {}
        for column = 0, columns do
            local x, y = area.left + column * STEP, area.top + row * STEP
            local free = true
            for _, b in ipairs(obstacles) do
                if insideBox(x, y, b, CLEARANCE + 4) then free = false break end
            end
            if free then
                local index = navmesh.addNode(x, y, 0, 0)
                nodes[index + 1] = {x = x, y = y}
                grid[row][column] = index
            end
        end
    end
    for row = 0, rows do
        for column = 0, columns do
            local a = grid[row][column]
            if a then
                for _, d in ipairs({{1, 0}, {0, 1}, {1, 1}, {-1, 1}}) do
                    local b = grid[row + d[2]] and grid[row + d[2]][column + d[1]]
                    if b and paths.clear(nodes[a + 1].x, nodes[a + 1].y, nodes[b + 1].x, nodes[b + 1].y) then
                        navmesh.addEdge(a, b)
                    end
                end
            end
        end
    end
    return #nodes
end

-- The graph point nearest to (x, y) that can be reached in a straight line (spots beside a table
-- are reached from the aisle; a looser margin lets the last step go in between the chairs).
local function nearestNode(x, y)
    local candidates = {}
    for i, n in pairs(nodes) do candidates[#candidates + 1] = {index = i - 1, d = (n.x - x) ^ 2 + (n.y - y) ^ 2} end
    table.sort(candidates, function(a, b) return a.d < b.d end)
    for _, margin in ipairs({CLEARANCE, 0}) do
        for i = 1, math.min(#candidates, 40) do
            local n = nodes[candidates[i].index + 1]
            if paths.clear(x, y, n.x, n.y, margin) then return candidates[i].index end
        end
    end
end

-- The waypoints from (x1, y1) to (x2, y2): along the graph, with the corners the line of sight
-- allows cut. A straight line when nothing is in the way or no graph point is near.
function paths.route(x1, y1, x2, y2)
    if paths.clear(x1, y1, x2, y2) then return {{x2, y2}} end
    local a, b = nearestNode(x1, y1), nearestNode(x2, y2)
    if not a or not b then return {{x2, y2}} end
    local points = {{x1, y1}}
    if a ~= b then
        if not navmesh.findPath(a, b) then return {{x2, y2}} end
        points[#points + 1] = {nodes[a + 1].x, nodes[a + 1].y}
        -- Read the path back one waypoint at a time: with a budget larger than any distance each
        -- call lands on the next waypoint, and the remaining time falls to 0 at the last.
        repeat
            local left, x, y = navmesh.execPath(1e6, 1)
            if not left then break end
            points[#points + 1] = {x, y}
        until left <= 0
    else
        points[#points + 1] = {nodes[a + 1].x, nodes[a + 1].y}
    end
    points[#points + 1] = {x2, y2}
    -- Keep only the waypoints the walker cannot see past.
    local route, at = {}, 1
    while at < #points do
        local nextAt = at + 1
        for j = #points, at + 2, -1 do
            if paths.clear(points[at][1], points[at][2], points[j][1], points[j][2], CLEARANCE - 4) then
                nextAt = j
                break
            end
        end
        route[#route + 1] = points[nextAt]
        at = nextAt
    end
    return route
end

return paths
