#include "navigation/nav_mesh.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "base/log.h"

namespace Zem {
namespace {

// Step cost: straight-line distance in the plane.
float cost(const NavMesh::Node& a, const NavMesh::Node& b) {
    const float dx = a.x - b.x, dy = a.y - b.y;
    return std::sqrt(dx * dx + dy * dy);
}

// Estimate to the goal: Manhattan distance in the plane.
float estimate(const NavMesh::Node& a, const NavMesh::Node& b) { return std::fabs(a.y - b.y) + std::fabs(a.x - b.x); }

// Offers `node` the way through `from` at cost g: a node met for the first time takes it (with its
// estimate to the goal), one met before only when the way is shorter. True when the node took it.
bool offerWay(NavMesh::Node& node, bool met, int from, float g, const NavMesh::Node& goal) {
    if (!met) {
        node.h = estimate(goal, node);
        node.parent = from;
        node.g = g;
        node.f = node.h + g;
        return true;
    }
    if (g < node.g) {
        node.g = g;
        node.parent = from;
        node.f = g + node.h;
        return true;
    }
    return false;
}

// The point at distance radius from the node toward (tx, ty). A target on the node itself gives no
// direction; the waypoint then stays on the node instead of becoming NaN.
NavMesh::WalkNode rounded(const NavMesh::Node& node, float tx, float ty, int index) {
    const float ex = tx - node.x, ey = ty - node.y;
    const float d = std::sqrt(ex * ex + ey * ey);
    NavMesh::WalkNode w{node.x, node.y, node.z, index};
    if (d > 0) {
        const float k = node.radius / d;
        w.x += k * ex;
        w.y += k * ey;
    }
    return w;
}

using HeapEntry = std::pair<float, int>;  // (f, index): smallest f first, then the lowest index
constexpr std::greater<HeapEntry> heapOrder{};

}  // namespace

int NavMesh::addNode(float x, float y, float z, float radius) {
    Node node;
    node.x = x;
    node.y = y;
    node.z = z;
    node.radius = radius;
    nodes_.push_back(node);
    if (!std::isfinite(x) || !std::isfinite(y)) allFinite_ = false;
    return static_cast<int>(nodes_.size()) - 1;
}

void NavMesh::addEdge(int a, int b) {
    const int count = static_cast<int>(nodes_.size());
    const bool aValid = a >= 0 && a < count, bValid = b >= 0 && b < count;
    if (!aValid || !bValid) {
        logFormat("Error: calling addEdge with index out of bound %d", aValid ? b : a);
        return;
    }
    nodes_[a].edges.insert(b);
    nodes_[b].edges.insert(a);
}

bool NavMesh::checkIndices(int start, int goal) const {
    const int count = static_cast<int>(nodes_.size());
    if (start < 0 || start >= count) {
        logFormat("Error: calling findPath with start index out of bound %d.", start);
        return false;
    }
    if (goal < 0 || goal >= count) {
        logFormat("Error: calling findPath with end index out of bound %d.", goal);
        return false;
    }
    return true;
}

void NavMesh::startSearch(int start, int goal) {
    Node& s = nodes_[start];
    s.g = 0;
    s.h = s.f = estimate(s, nodes_[goal]);
    s.parent = -1;
}

// The reference search: the open set is an ordered set scanned in full for the smallest f.
bool NavMesh::findPathByScan(int start, int goal) {
    if (!checkIndices(start, goal)) return false;
    std::set<int> open{start}, closed;
    startSearch(start, goal);
    while (!open.empty()) {
        int current = *open.begin();
        for (int i : open)
            if (nodes_[i].f < nodes_[current].f) current = i;
        if (current == goal) {
            buildPath(start, goal);
            return true;
        }
        open.erase(current);
        closed.insert(current);
        const Node& c = nodes_[current];
        for (int n : c.edges) {
            if (closed.count(n)) continue;
            Node& node = nodes_[n];
            const bool met = !open.insert(n).second;
            offerWay(node, met, current, cost(c, node) + c.g, nodes_[goal]);
        }
    }
    return false;
}

// The same search with a binary heap keyed on (f, index). A node whose f goes down is pushed again;
// the outdated entry is skipped when it surfaces (its f no longer matches, or the node is closed).
// Costs are never NaN when every coordinate is finite, so the heap's order is the scan's order;
// otherwise the scan decides.
bool NavMesh::findPath(int start, int goal) {
    if (!allFinite_) return findPathByScan(start, goal);
    if (!checkIndices(start, goal)) return false;
    state_.assign(nodes_.size(), Unseen);
    heap_.clear();
    startSearch(start, goal);
    state_[start] = Open;
    heap_.emplace_back(nodes_[start].f, start);
    while (!heap_.empty()) {
        std::pop_heap(heap_.begin(), heap_.end(), heapOrder);
        const auto [f, current] = heap_.back();
        heap_.pop_back();
        if (state_[current] != Open || nodes_[current].f != f) continue;
        if (current == goal) {
            buildPath(start, goal);
            return true;
        }
        state_[current] = Closed;
        const Node& c = nodes_[current];
        for (int n : c.edges) {
            if (state_[n] == Closed) continue;
            Node& node = nodes_[n];
            if (!offerWay(node, state_[n] == Open, current, cost(c, node) + c.g, nodes_[goal])) continue;
            state_[n] = Open;
            heap_.emplace_back(node.f, n);
            std::push_heap(heap_.begin(), heap_.end(), heapOrder);
        }
    }
    return false;
}

// Walks the parent links from the goal back to the start, appending waypoints goal first, so the
// next waypoint is always the last element.
void NavMesh::buildPath(int start, int goal) {
    path_.clear();
    size_t chain = 0;
    for (int i = goal; i != -1; i = nodes_[i].parent) ++chain;
    path_.reserve(2 * chain - 2);
    for (int i = goal; i != -1; i = nodes_[i].parent) {
        const Node& node = nodes_[i];
        if (i == start || i == goal || node.radius <= 1) {
            path_.push_back({node.x, node.y, node.z, i});
            continue;
        }
        const WalkNode goalSide = path_.back();
        path_.push_back(rounded(node, goalSide.x, goalSide.y, -1));
        const Node& startSide = nodes_[node.parent];
        path_.push_back(rounded(node, startSide.x, startSide.y, i));
    }
    const WalkNode& first = path_.back();
    position_[0] = first.x;
    position_[1] = first.y;
    position_[2] = first.z;
    path_.pop_back();
    if (path_.empty()) {
        dx_ = dy_ = 0;
    } else {
        dx_ = path_.back().x - position_[0];
        dy_ = path_.back().y - position_[1];
    }
}

bool NavMesh::exePath(float speed, float time, Step& step) {
    step = Step{};
    if (path_.empty()) {
        logMessage("Warning: Calling navmesh.exePath on empty path");
        return false;
    }
    const float budget = time * speed;
    if (budget <= 0.001f) {
        logMessage("Warning: Calling navmesh.exePath with no speed or time");
        return false;
    }
    const WalkNode target = path_.back();
    const float ex = target.x - position_[0], ey = target.y - position_[1];
    const float d = std::sqrt(ex * ex + ey * ey);
    if (budget >= d - arrivalTolerance_) {
        position_[0] = target.x;
        position_[1] = target.y;
        position_[2] = target.z;
        step.x = target.x;
        step.y = target.y;
        step.z = target.z;
        step.node = target.node;
        path_.pop_back();
        if (!path_.empty()) {
            dx_ = path_.back().x - position_[0];
            dy_ = path_.back().y - position_[1];
            const float left = budget - d;
            if (left > arrivalTolerance_) step.remainingTime = left / speed;
        }
        return true;
    }
    const float k = budget / d;
    position_[0] += k * ex;
    position_[1] += k * ey;
    position_[2] += k * (target.z - position_[2]);
    step.x = position_[0];
    step.y = position_[1];
    step.z = position_[2];
    return true;
}

}  // namespace Zem
