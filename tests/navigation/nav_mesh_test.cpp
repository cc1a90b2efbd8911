/*
 * Checks path search, corner rounding and walking on small hand-made graphs, then compares two
 * searches on random ones. A mesh gets its nodes, then its edges; findPath sets position,
 * direction and a path stored goal first; exePath then uses that path up step by step. walkOrder
 * turns the stored path round so that expectations read in walking order. The random part runs
 * findPath and findPathByScan on equal copies and compares their search data as well as their
 * results.
 */
#include "navigation/nav_mesh.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "support/test_support.h"

using Zem::NavMesh;

namespace {

// node is -1 where a point has no node of its own: the second waypoint of a rounded corner, or a
// step that ends between nodes.
struct Waypoint {
    float x, y, z;
    int node;
};

// The remaining waypoints in the order the walker reaches them.
std::vector<Waypoint> walkOrder(const NavMesh& mesh) {
    std::vector<Waypoint> out;
    for (auto it = mesh.path().rbegin(); it != mesh.path().rend(); ++it) out.push_back({it->x, it->y, it->z, it->node});
    return out;
}

// Nodes 0 (0,0), 1 (10,0), 2 (10,10) with edges 0-1 and 1-2; node 1 carries the given radius.
NavMesh lPath(float radius1, float z1 = 0) {
    NavMesh mesh;
    mesh.addNode(0, 0, 0, 0);
    mesh.addNode(10, 0, z1, radius1);
    mesh.addNode(10, 10, 0, 0);
    mesh.addEdge(0, 1);
    mesh.addEdge(1, 2);
    return mesh;
}

void expectWaypoints(const std::vector<Waypoint>& actual, const std::vector<Waypoint>& expected) {
    // The sizes must match before the loop indexes both vectors. A failed ASSERT leaves only this
    // helper, so the calling test carries on.
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE("waypoint " + std::to_string(i));
        EXPECT_FLOAT_EQ(actual[i].x, expected[i].x);
        EXPECT_FLOAT_EQ(actual[i].y, expected[i].y);
        EXPECT_FLOAT_EQ(actual[i].z, expected[i].z);
        EXPECT_EQ(actual[i].node, expected[i].node);
    }
}

// dx and dy are the direction right after the search: the plain difference from the start to the
// first waypoint, not scaled to length 1.
struct PathCase {
    const char* name;
    float radius1;
    float z1;
    std::vector<Waypoint> waypoints;
    float dx, dy;
};

class LPath : public testing::TestWithParam<PathCase> {};

TEST_P(LPath, WaypointsPositionAndDirection) {
    const PathCase& c = GetParam();
    NavMesh mesh = lPath(c.radius1, c.z1);
    ASSERT_TRUE(mesh.findPath(0, 2));
    expectWaypoints(walkOrder(mesh), c.waypoints);
    EXPECT_FLOAT_EQ(mesh.position()[0], 0);
    EXPECT_FLOAT_EQ(mesh.position()[1], 0);
    EXPECT_FLOAT_EQ(mesh.position()[2], 0);
    EXPECT_FLOAT_EQ(mesh.getDXDY().first, c.dx);
    EXPECT_FLOAT_EQ(mesh.getDXDY().second, c.dy);
}

// A rounded node 1 becomes two points, each the radius away from it toward one neighbour; the
// first keeps index 1, the second gets -1. Radius 5 gives (10-5, 0) and (10, 0+5). The radius is
// not limited to the edge length: with 20 the first point is 10-20 = -10, behind the start, so the
// walk sets out backwards.
INSTANTIATE_TEST_SUITE_P(
    NavMesh, LPath,
    testing::Values(PathCase{"Radius0", 0, 0, {{10, 0, 0, 1}, {10, 10, 0, 2}}, 10, 0},
                    PathCase{"Radius1IsNotRounded", 1, 0, {{10, 0, 0, 1}, {10, 10, 0, 2}}, 10, 0},
                    // rounded waypoints keep the node's own z
                    PathCase{"Radius5", 5, 3, {{5, 0, 3, 1}, {10, 5, 3, -1}, {10, 10, 0, 2}}, 5, 0},
                    PathCase{
                        "RadiusBeyondTheNeighbours", 20, 0, {{-10, 0, 0, 1}, {10, 20, 0, -1}, {10, 10, 0, 2}}, -10, 0}),
    [](const testing::TestParamInfo<PathCase>& info) { return std::string(info.param.name); });

struct StepCase {
    float speed, time;
    float remaining, x, y, z;
    int node;
    float dx, dy;  // direction after the step
};

// A walk along the L path, step by step, until the path is used up.
TEST(NavMeshWalk, StepsAlongTheLPath) {
    NavMesh mesh = lPath(0, 4);
    ASSERT_TRUE(mesh.findPath(0, 2));
    // Each row starts where the one before ended. In the second, 5 units at speed 10 take 0.5 of
    // the time 1, so 0.5 is left over. In the third, z falls from 4 toward 0 by 4/10, giving 2.4.
    // In the last, 6 units would need time 3, and the tolerance makes up for the missing 0.4.
    const std::vector<StepCase> steps = {
        {10, 0.5f, 0, 5, 0, 2, -1, 10, 0},  // half way: z interpolated, direction unchanged
        {10, 1, 0.5f, 10, 0, 4, 1, 0, 10},  // node 1 at distance 5, left 5 > 1
        {4, 1, 0, 10, 4, 2.4f, -1, 0, 10},  // 4 of 10 toward node 2
        {2, 2.6f, 0, 10, 10, 0, 2, 0, 10},  // 5.2 >= 6 - 1: arrives; the last waypoint leaves no time
    };
    for (size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE("step " + std::to_string(i));
        const StepCase& s = steps[i];
        NavMesh::Step step;
        ASSERT_TRUE(mesh.exePath(s.speed, s.time, step));
        EXPECT_FLOAT_EQ(step.remainingTime, s.remaining);
        EXPECT_FLOAT_EQ(step.x, s.x);
        EXPECT_FLOAT_EQ(step.y, s.y);
        EXPECT_FLOAT_EQ(step.z, s.z);
        EXPECT_EQ(step.node, s.node);
        EXPECT_FLOAT_EQ(mesh.position()[0], s.x);
        EXPECT_FLOAT_EQ(mesh.position()[1], s.y);
        // The direction is the vector of the whole segment, not of what is left of it, and it
        // stays (0, 10) after the last arrival.
        EXPECT_FLOAT_EQ(mesh.getDXDY().first, s.dx);
        EXPECT_FLOAT_EQ(mesh.getDXDY().second, s.dy);
    }
    EXPECT_TRUE(mesh.path().empty());

    ZemTest::LogCapture log;
    NavMesh::Step step;
    EXPECT_FALSE(mesh.exePath(10, 1, step));
    EXPECT_EQ(step.node, -1);
    EXPECT_TRUE(log.contains("Warning: Calling navmesh.exePath on empty path"));
}

TEST(NavMeshWalk, RoundedCornerIsWalkedInOrder) {
    NavMesh mesh = lPath(5);
    ASSERT_TRUE(mesh.findPath(0, 2));
    std::vector<Waypoint> reached;
    // A step ends at the first waypoint it reaches, so even a budget of 100 visits all three one
    // by one until the empty path gives false.
    NavMesh::Step step;
    while (mesh.exePath(100, 1, step)) reached.push_back({step.x, step.y, step.z, step.node});
    expectWaypoints(reached, {{5, 0, 0, 1}, {10, 5, 0, -1}, {10, 10, 0, 2}});
}

// Two nodes 1.5 apart: a budget within the arrival tolerance of the distance lands on the node.
TEST(NavMeshWalk, ArrivalTolerance) {
    struct Case {
        float speed, time;
        bool arrives;
        float x;
    };
    // The budget is speed times time, and arrival needs at least the distance minus 1, here 0.5.
    // Both ways of making 0.6 arrive and are placed on 1.5 itself; 0.4 falls short and stops
    // there.
    for (const Case& c : {Case{1, 0.6f, true, 1.5f}, Case{0.3f, 2, true, 1.5f}, Case{1, 0.4f, false, 0.4f}}) {
        SCOPED_TRACE(c.speed * c.time);
        NavMesh mesh;
        mesh.addNode(0, 0, 0, 0);
        mesh.addNode(1.5f, 0, 0, 0);
        mesh.addEdge(0, 1);
        ASSERT_TRUE(mesh.findPath(0, 1));
        NavMesh::Step step;
        ASSERT_TRUE(mesh.exePath(c.speed, c.time, step));
        EXPECT_FLOAT_EQ(step.x, c.x);
        EXPECT_EQ(step.node, c.arrives ? 1 : -1);
        EXPECT_EQ(mesh.path().empty(), c.arrives);
        EXPECT_FLOAT_EQ(step.remainingTime, 0);
    }
}

TEST(NavMeshWalk, NoSpeedOrTimeWarnsAndKeepsThePath) {
    // A tiny budget counts as none: 10 * 0.0001 = 0.001 is refused, and so is a negative speed. A
    // refusal must not use up a waypoint.
    for (const auto& [speed, time] : std::vector<std::pair<float, float>>{{0, 1}, {10, 0}, {10, 0.0001f}, {-1, 1}}) {
        SCOPED_TRACE(speed * time);
        NavMesh mesh = lPath(0);
        ASSERT_TRUE(mesh.findPath(0, 2));
        ZemTest::LogCapture log;
        NavMesh::Step step;
        EXPECT_FALSE(mesh.exePath(speed, time, step));
        EXPECT_TRUE(log.contains("Warning: Calling navmesh.exePath with no speed or time"));
        EXPECT_EQ(mesh.path().size(), 2u);
        EXPECT_FLOAT_EQ(mesh.position()[0], 0);
    }
}

TEST(NavMeshSearch, StartEqualsGoalGivesAnEmptyPath) {
    for (int node : {0, 1}) {
        SCOPED_TRACE(node);
        NavMesh mesh = lPath(5);
        // A path with waypoints has to exist first, so that the empty one afterwards shows it was
        // replaced rather than never set.
        ASSERT_TRUE(mesh.findPath(0, 2));
        ASSERT_TRUE(mesh.findPath(node, node));
        EXPECT_TRUE(mesh.path().empty());
        EXPECT_FLOAT_EQ(mesh.position()[0], mesh.nodes()[node].x);
        EXPECT_FLOAT_EQ(mesh.position()[1], 0);
        EXPECT_FLOAT_EQ(mesh.getDXDY().first, 0);
        EXPECT_FLOAT_EQ(mesh.getDXDY().second, 0);
        ZemTest::LogCapture log;
        NavMesh::Step step;
        EXPECT_FALSE(mesh.exePath(10, 1, step));
        EXPECT_TRUE(log.contains("Warning: Calling navmesh.exePath on empty path"));
    }
}

TEST(NavMeshSearch, PrefersTheCheaperRouteAndIgnoresRepeatedEdges) {
    // 0 -> 3 either straight through 1 (cost 10) or around through 2 (cost > 14)
    NavMesh mesh;
    mesh.addNode(0, 0, 0, 0);
    mesh.addNode(5, 0, 0, 0);
    mesh.addNode(5, 5, 0, 0);
    mesh.addNode(10, 0, 0, 0);
    // The list names 0-1 in both directions and joins 3 to itself. Edges are kept in a set at both
    // ends, so the repeat vanishes and 3 is listed once among its own neighbours. The detour costs
    // 2 * sqrt(50), about 14.14.
    for (auto [a, b] : std::vector<std::pair<int, int>>{{0, 2}, {2, 3}, {0, 1}, {1, 0}, {1, 3}, {3, 3}})
        mesh.addEdge(a, b);
    EXPECT_EQ(mesh.nodes()[0].edges, (std::set<int>{1, 2}));
    EXPECT_EQ(mesh.nodes()[3].edges, (std::set<int>{1, 2, 3}));
    ASSERT_TRUE(mesh.findPath(0, 3));
    expectWaypoints(walkOrder(mesh), {{5, 0, 0, 1}, {10, 0, 0, 3}});
}

// A rounded node whose neighbour sits on it has no direction: the waypoint stays on the node.
TEST(NavMeshSearch, RoundingTowardACoincidentNeighbourStaysOnTheNode) {
    NavMesh mesh;
    mesh.addNode(0, 0, 0, 0);
    mesh.addNode(10, 0, 0, 5);
    mesh.addNode(10, 0, 0, 0);
    mesh.addEdge(0, 1);
    mesh.addEdge(1, 2);
    ASSERT_TRUE(mesh.findPath(0, 2));
    expectWaypoints(walkOrder(mesh), {{5, 0, 0, 1}, {10, 0, 0, -1}, {10, 0, 0, 2}});
}

TEST(NavMeshErrors, IndexOutOfBound) {
    struct Case {
        int a, b;
        const char* line;
    };
    NavMesh mesh = lPath(0);
    ASSERT_TRUE(mesh.findPath(0, 2));
    // The first index is checked first and one bad index ends the call, so 5 and 7 together log
    // only the 5.
    for (const Case& c : {Case{-1, 0, "Error: calling addEdge with index out of bound -1"},
                          Case{0, 3, "Error: calling addEdge with index out of bound 3"},
                          Case{5, 7, "Error: calling addEdge with index out of bound 5"}}) {
        ZemTest::LogCapture log;
        mesh.addEdge(c.a, c.b);
        EXPECT_EQ(log.lines(), std::vector<std::string>{c.line});
    }
    // Case{0, 3} has one valid end; node 0 must not have gained a one-sided edge from it.
    EXPECT_EQ(mesh.nodes()[0].edges, std::set<int>{1});
    for (const Case& c : {Case{-1, 0, "Error: calling findPath with start index out of bound -1."},
                          Case{0, 3, "Error: calling findPath with end index out of bound 3."},
                          Case{3, -2, "Error: calling findPath with start index out of bound 3."}}) {
        for (bool scan : {false, true}) {
            ZemTest::LogCapture log;
            EXPECT_FALSE(scan ? mesh.findPathByScan(c.a, c.b) : mesh.findPath(c.a, c.b));
            EXPECT_EQ(log.lines(), std::vector<std::string>{c.line});
        }
    }
    EXPECT_EQ(mesh.path().size(), 2u);
}

TEST(NavMeshSearch, NoPathKeepsThePreviousPathAndPosition) {
    NavMesh mesh = lPath(5);
    mesh.addNode(50, 50, 0, 0);  // 3: unconnected
    ASSERT_TRUE(mesh.findPath(0, 2));
    NavMesh::Step step;
    // A budget of 2 does not reach the first waypoint at (5, 0), so the walker stands in
    // mid-segment and a search that reset the position would show.
    ASSERT_TRUE(mesh.exePath(1, 2, step));
    const std::vector<Waypoint> before = walkOrder(mesh);
    const auto direction = mesh.getDXDY();
    for (bool scan : {false, true}) {
        EXPECT_FALSE(scan ? mesh.findPathByScan(0, 3) : mesh.findPath(0, 3));
        expectWaypoints(walkOrder(mesh), before);
        EXPECT_FLOAT_EQ(mesh.position()[0], 2);
        EXPECT_EQ(mesh.getDXDY(), direction);
    }
}

// Random graphs on a small lattice, so that many costs and estimates are equal and many nodes
// coincide: the heap must pick exactly what the scan picks.
NavMesh randomGraph(std::mt19937& random, int count, int edges, bool nonFinite) {
    // Twenty-five positions for up to 44 nodes force duplicates in the larger graphs. Radii above
    // 1 round corners, 0 and 1 do not. z is the node's index, which tells waypoints of coincident
    // nodes apart.
    std::uniform_int_distribution<int> coordinate(0, 4), node(0, count - 1), radius(0, 3);
    NavMesh mesh;
    for (int i = 0; i < count; ++i)
        mesh.addNode(static_cast<float>(coordinate(random)), static_cast<float>(coordinate(random)),
                     static_cast<float>(i), static_cast<float>(radius(random)));
    if (nonFinite) {
        mesh.addNode(std::numeric_limits<float>::quiet_NaN(), 0, 0, 0);
        mesh.addNode(std::numeric_limits<float>::infinity(), 1, 0, 0);
        mesh.addNode(2, std::numeric_limits<float>::infinity(), 0, 0);
        count += 3;
        node = std::uniform_int_distribution<int>(0, count - 1);
    }
    for (int i = 0; i < edges; ++i) mesh.addEdge(node(random), node(random));
    return mesh;
}

// Bit for bit, so that NaN coordinates compare too.
bool same(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// parent and g are compared too, because two searches can agree on a path and still have explored
// the graph differently.
void expectSameState(const NavMesh& heap, const NavMesh& scan) {
    ASSERT_EQ(heap.path().size(), scan.path().size());
    for (size_t i = 0; i < heap.path().size(); ++i) {
        const auto &a = heap.path()[i], &b = scan.path()[i];
        EXPECT_TRUE(same(a.x, b.x) && same(a.y, b.y) && same(a.z, b.z) && a.node == b.node) << "waypoint " << i;
    }
    for (int k = 0; k < 3; ++k) EXPECT_TRUE(same(heap.position()[k], scan.position()[k]));
    EXPECT_TRUE(same(heap.getDXDY().first, scan.getDXDY().first) && same(heap.getDXDY().second, scan.getDXDY().second));
    for (size_t i = 0; i < heap.nodes().size(); ++i) {
        EXPECT_EQ(heap.nodes()[i].parent, scan.nodes()[i].parent) << "node " << i;
        EXPECT_TRUE(same(heap.nodes()[i].g, scan.nodes()[i].g)) << "node " << i;
    }
}

TEST(NavMeshSearch, HeapChoosesLikeTheScanOnRandomGraphs) {
    std::mt19937 random(20261231);
    int found = 0, rounded = 0;
    for (int graph = 0; graph < 300; ++graph) {
        const int count = 5 + graph % 40;
        // There are one to four addEdge calls per node, and every tenth graph gets non-finite
        // nodes. Graph 7 has 12 nodes and 48 calls.
        NavMesh heap = randomGraph(random, count, count * (1 + graph % 4), graph % 10 == 9);
        // Both copies go through the same ten searches, so data left over from one search is
        // compared in the next as well.
        NavMesh scan = heap;
        const int total = static_cast<int>(heap.nodes().size());
        std::uniform_int_distribution<int> node(0, total - 1);
        for (int search = 0; search < 10; ++search) {
            const int start = node(random), goal = node(random);
            SCOPED_TRACE("graph " + std::to_string(graph) + " " + std::to_string(start) + "->" + std::to_string(goal));
            const bool a = heap.findPath(start, goal), b = scan.findPathByScan(start, goal);
            ASSERT_EQ(a, b);
            expectSameState(heap, scan);
            // A failed ASSERT in expectSameState returns only from that helper, so this check is
            // what stops the test at the first difference.
            if (HasFailure()) return;
            found += a;
            for (const auto& w : heap.path()) rounded += w.node == -1;
        }
    }
    // the graphs exercise both outcomes and corner rounding
    EXPECT_GT(found, 1000);
    // 300 graphs with 10 searches each make 3000, so this bound means more than 100 searches found
    // no path.
    EXPECT_LT(found, 2900);
    EXPECT_GT(rounded, 100);
}

}  // namespace
