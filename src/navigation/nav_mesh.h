#pragma once
// A navigation graph for script-moved walkers: nodes with a corner radius, undirected edges, an A*
// search that rounds the corners of nodes with a radius above 1, and a walk along the found path in
// steps of speed x time.
#include <cstdint>
#include <set>
#include <utility>
#include <vector>

namespace Zem {

class NavMesh {
public:
    struct Node {
        float x = 0, y = 0;
        float z = 0;       // carried along the path, interpolated between waypoints
        float radius = 0;  // above 1: the path passes the node at this distance
        std::set<int> edges;
        // search fields, overwritten by every search
        float g = 0, h = 0, f = 0;
        int parent = -1;
    };

    struct WalkNode {
        float x = 0, y = 0, z = 0;
        int node = -1;  // -1 for a waypoint made by corner rounding
    };

    // One step of exePath.
    struct Step {
        float remainingTime = 0;
        float x = 0, y = 0, z = 0;
        int node = -1;
    };

    int addNode(float x, float y, float z, float radius);
    void addEdge(int a, int b);

    // A* from start to goal. On success the path (without the start) replaces the previous one,
    // the walker stands on the start and (dx, dy) points at the first waypoint. Without a path,
    // everything is left as it was.
    bool findPath(int start, int goal);
    // The same search with the open set scanned in index order; gives exactly the same result.
    bool findPathByScan(int start, int goal);

    // Moves the walker toward the next waypoint by speed x time; false for an empty path or no budget.
    bool exePath(float speed, float time, Step& step);

    std::pair<float, float> getDXDY() const { return {dx_, dy_}; }

    const std::vector<Node>& nodes() const { return nodes_; }
    // Remaining waypoints, last-to-first: the next waypoint is the last element.
    const std::vector<WalkNode>& path() const { return path_; }
    const float* position() const { return position_; }
    float arrivalTolerance() const { return arrivalTolerance_; }

private:
    bool checkIndices(int start, int goal) const;
    void startSearch(int start, int goal);
    void buildPath(int start, int goal);

    std::vector<Node> nodes_;
    std::vector<WalkNode> path_;
    float position_[3] = {0, 0, 0};
    float dx_ = 0, dy_ = 0;
    float arrivalTolerance_ = 1;

    // Search bookkeeping, kept between searches to avoid reallocation.
    enum : uint8_t { Unseen = 0, Open = 1, Closed = 2 };
    std::vector<uint8_t> state_;
    std::vector<std::pair<float, int>> heap_;
    bool allFinite_ = true;  // heap order equals the scan's order only without NaN costs
};

}  // namespace Zem
