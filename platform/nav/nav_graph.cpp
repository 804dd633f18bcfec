/*
 * Builds a grid of nodes per planet and answers questions over it: nearest node, straight walks,
 * connected regions. addPlanet appends to parallel vectors indexed by node, so earlier nodes keep
 * their index until clear. Links stay within one planet, so nodes of two planets never share a
 * region. setWalkable changes flags and patches the region labels or marks them stale, and region
 * relabels when they are. The ring search and the relabelling share a scratch list. Node arguments
 * must be valid indexes.
 */
#include "platform/nav/nav_graph.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>
#include <limits>
#include <unordered_map>

namespace vk {

namespace {

// The twelve corners of an icosahedron of edge 2, and its twenty faces
// (every triple of corners two apart).
std::array<Vec3, 12> icosahedronCorners() {
    const float phi = (1.0f + std::sqrt(5.0f)) * 0.5f;
    return {Vec3(-1, phi, 0), Vec3(1, phi, 0),   Vec3(-1, -phi, 0), Vec3(1, -phi, 0),
            Vec3(0, -1, phi), Vec3(0, 1, phi),   Vec3(0, -1, -phi), Vec3(0, 1, -phi),
            Vec3(phi, 0, -1), Vec3(phi, 0, 1),   Vec3(-phi, 0, -1), Vec3(-phi, 0, 1)};
}

std::vector<std::array<int, 3>> icosahedronFaces(const std::array<Vec3, 12>& v) {
    // Corners are 2 apart along an edge and about 3.24 or more otherwise, so the tolerance only
    // has to absorb rounding. a < b < c lists each face once.
    auto edge = [&](int a, int b) { return std::abs(glm::distance(v[a], v[b]) - 2.0f) < 1e-3f; };
    std::vector<std::array<int, 3>> faces;
    for (int a = 0; a < 12; ++a)
        for (int b = a + 1; b < 12; ++b)
            for (int c = b + 1; c < 12; ++c)
                if (edge(a, b) && edge(b, c) && edge(a, c)) faces.push_back({a, b, c});
    return faces;
}

// A lattice point of a face named by its corners and their weights, sorted by
// corner, so that a point on a shared edge or corner gets the same key from
// every face that holds it.
uint64_t latticeKey(std::array<std::pair<int, int>, 3> w) {
    // A corner of no weight does not say where the point is: all such sort last.
    for (auto& [corner, weight] : w)
        if (weight == 0) corner = 0xF;
    std::sort(w.begin(), w.end());
    uint64_t key = 0;
    // Each pair takes 20 bits, 4 for the corner and 16 for the weight, so the frequency must stay
    // below 65536. With n = 4, the middle of the edge between corners 2 and 5 has weights 2, 2 and
    // 0 and gets 0x2000250002F0000 from both faces; left in, the third corner would tell them
    // apart.
    for (auto [corner, weight] : w) key = (key << 20) | (static_cast<uint64_t>(corner) << 16) | static_cast<uint64_t>(weight);
    return key;
}

}  // namespace

int NavGraph::addPlanet(const Vec3& centre, float radius, const NavPlanetSettings& settings) {
    NavPlanet p;
    p.centre = centre;
    p.radius = radius;
    p.height = settings.height;
    p.firstNode = nodeCount();
    const float r = std::max(radius + settings.height, 1e-3f);
    const float wanted = std::max(settings.spacing, 1e-3f);
    // An icosahedron edge spans 1.107 rad of arc; projecting the flat lattice
    // onto the sphere stretches steps near the face centres by up to about a
    // fifth, which the frequency allows for.
    p.frequency = std::max(1, static_cast<int>(std::ceil(1.1071487f * r * 1.2f / wanted)));
    // For radius 1, height 0 and spacing 0.15 this is 1.1071 * 1.2 / 0.15 = 8.86, so 9
    // subdivisions and 10 * 81 + 2 = 812 nodes.
    const int n = p.frequency;

    const auto corners = icosahedronCorners();
    const auto faces = icosahedronFaces(corners);
    std::unordered_map<uint64_t, NavNode> byKey;
    byKey.reserve(static_cast<size_t>(10 * n * n + 2));
    std::vector<NavNode> local(static_cast<size_t>((n + 1) * (n + 1)));
    auto addNeighbour = [&](NavNode a, NavNode b) {
        NavNode* slots = links_[static_cast<size_t>(a)].node;
        for (int i = 0; i < kMaxNeighbours; ++i) {
            // Two faces that share an edge both offer the links along it; the second offer stops
            // here. Slots fill from the front, which lets other loops stop at the first
            // kNoNavNode. The twelve icosahedron corners have five neighbours and keep the last
            // slot empty.
            if (slots[i] == b) return;
            if (slots[i] == kNoNavNode) {
                slots[i] = b;
                return;
            }
        }
    };
    for (const auto& f : faces) {
        for (int i = 0; i <= n; ++i)
            for (int j = 0; i + j <= n; ++j) {
                const int k = n - i - j;
                uint64_t key = latticeKey({{{f[0], k}, {f[1], i}, {f[2], j}}});
                // nodeCount() is the index the node will have once position_ grows below. A point
                // met before keeps its first index, which is what joins the faces without a seam.
                auto [it, fresh] = byKey.try_emplace(key, nodeCount());
                if (fresh) {
                    Vec3 flat = (corners[f[0]] * float(k) + corners[f[1]] * float(i) + corners[f[2]] * float(j)) / float(n);
                    Vec3 dir = glm::normalize(flat);
                    direction_.push_back(dir);
                    position_.push_back(centre + dir * r);
                    planetOf_.push_back(planetCount());
                    walkable_.push_back(1);
                    Links& l = links_.emplace_back();
                    std::fill(std::begin(l.node), std::end(l.node), kNoNavNode);
                    std::fill(std::begin(l.cost), std::end(l.cost), 0.0f);
                }
                local[static_cast<size_t>(i * (n + 1) + j)] = it->second;
            }
        auto at = [&](int i, int j) { return local[static_cast<size_t>(i * (n + 1) + j)]; };
        // Visits only the triangles that point one way. Those between them are made of the same
        // edges, so no link is missed.
        for (int i = 0; i < n; ++i)
            for (int j = 0; i + j < n; ++j) {
                NavNode a = at(i, j), b = at(i + 1, j), c = at(i, j + 1);
                addNeighbour(a, b), addNeighbour(b, a);
                addNeighbour(a, c), addNeighbour(c, a);
                addNeighbour(b, c), addNeighbour(c, b);
            }
    }
    p.nodeCount = nodeCount() - p.firstNode;
    float longest = 0.0f;
    for (NavNode a = p.firstNode; a < nodeCount(); ++a)
        for (int s = 0; s < kMaxNeighbours; ++s) {
            NavNode b = links_[static_cast<size_t>(a)].node[s];
            if (b == kNoNavNode) continue;
            float cost = r * std::acos(std::clamp(glm::dot(direction_[a], direction_[b]), -1.0f, 1.0f));
            links_[static_cast<size_t>(a)].cost[s] = cost;
            longest = std::max(longest, cost);
        }
    p.spacing = longest;
    buildBuckets(p);
    planets_.push_back(std::move(p));
    region_.assign(position_.size(), -1);
    // Marks and stamp go back to 0 together; a search raises the stamp first, so 0 means not seen.
    seen_.assign(position_.size(), 0);
    seenStamp_ = 0;
    regionsDirty_ = true;
    ++version_;
    return planetCount() - 1;
}

// Old node and planet indexes mean nothing after this. The version goes up instead of back to 0,
// so anyone comparing versions sees the change.
void NavGraph::clear() {
    planets_.clear();
    position_.clear();
    direction_.clear();
    planetOf_.clear();
    walkable_.clear();
    links_.clear();
    region_.clear();
    regionParent_.clear();
    seen_.clear();
    regionsDirty_ = true;
    ++version_;
}

void NavGraph::buildBuckets(NavPlanet& p) {
    const float r = p.nodeRadius();
    // Buckets twice the step wide: the nearest node to any point of the
    // sphere then lies in the point's bucket or one next to it.
    p.cell = std::max(p.spacing * 2.0f, 1e-3f);
    // Two extra cells leave at least one cell of margin on each side. For r = 1 and cell = 0.3,
    // dim is 7 + 2 = 9 and the grid 2.7 wide.
    p.dim = std::max(1, static_cast<int32_t>(std::ceil(2.0f * r / p.cell)) + 2);
    p.origin = p.centre - Vec3(p.cell * float(p.dim) * 0.5f);
    const size_t cells = static_cast<size_t>(p.dim) * p.dim * p.dim;
    p.cellStart.assign(cells + 1, 0);
    auto cellIndex = [&](NavNode node) {
        int32_t x, y, z;
        cellOf(p, position_[static_cast<size_t>(node)], x, y, z);
        return (static_cast<size_t>(z) * p.dim + y) * p.dim + x;
    };
    // A counting sort: count each cell one slot ahead, then add up. Counts 2, 0, 3 become offsets
    // 0, 2, 2, 5, so cell c owns the nodes from cellStart[c] up to, but not including, cellStart[c
    // + 1].
    for (NavNode i = p.firstNode; i < p.firstNode + p.nodeCount; ++i) ++p.cellStart[cellIndex(i) + 1];
    for (size_t c = 0; c < cells; ++c) p.cellStart[c + 1] += p.cellStart[c];
    p.cellNodes.assign(static_cast<size_t>(p.nodeCount), kNoNavNode);
    std::vector<int32_t> fill(p.cellStart.begin(), p.cellStart.end() - 1);
    for (NavNode i = p.firstNode; i < p.firstNode + p.nodeCount; ++i)
        p.cellNodes[static_cast<size_t>(fill[cellIndex(i)]++)] = i;
}

void NavGraph::cellOf(const NavPlanet& p, const Vec3& at, int32_t& x, int32_t& y, int32_t& z) const {
    Vec3 f = (at - p.origin) / p.cell;
    auto clampCell = [&](float v) {
        if (!(v >= 0.0f)) return 0;  // also NaN
        return std::min(static_cast<int32_t>(v), p.dim - 1);
    };
    x = clampCell(f.x);
    y = clampCell(f.y);
    z = clampCell(f.z);
}

bool NavGraph::setWalkable(NavNode n, bool walkable) {
    uint8_t& w = walkable_[static_cast<size_t>(n)];
    if ((w != 0) == walkable) return false;
    w = walkable ? 1 : 0;
    ++version_;
    if (regionsDirty_) return true;
    if (walkable) {
        joinRegions(n);
    } else {
        region_[static_cast<size_t>(n)] = -1;
        if (mayCut(n)) regionsDirty_ = true;
    }
    return true;
}

int32_t NavGraph::rootOf(int32_t label) {
    // First finds the root, then points each label on the way straight at it to shorten later
    // lookups. With 3 -> 2 -> 1, asking for 3 leaves 3 -> 1 and 2 -> 1.
    int32_t root = label;
    while (regionParent_[static_cast<size_t>(root)] != root) root = regionParent_[static_cast<size_t>(root)];
    while (regionParent_[static_cast<size_t>(label)] != root) {
        int32_t next = regionParent_[static_cast<size_t>(label)];
        regionParent_[static_cast<size_t>(label)] = root;
        label = next;
    }
    return root;
}

// Merges by pointing one root at another, so no other node is relabelled. Freeing a node between
// regions 0 and 2, met in that order, sets the parent of 2 to 0, and nodes still labelled 2 now
// answer 0. Only roots are linked, which keeps the chains free of loops. The labels must be
// current on entry.
void NavGraph::joinRegions(NavNode freed) {
    int32_t joined = -1;
    const NavNode* nb = neighbours(freed);
    for (int i = 0; i < kMaxNeighbours && nb[i] != kNoNavNode; ++i) {
        if (!walkable(nb[i])) continue;
        int32_t r = rootOf(region_[static_cast<size_t>(nb[i])]);
        if (joined < 0)
            joined = r;
        else if (r != joined)
            regionParent_[static_cast<size_t>(r)] = joined;
    }
    if (joined < 0) {
        joined = static_cast<int32_t>(regionParent_.size());
        regionParent_.push_back(joined);
    }
    region_[static_cast<size_t>(freed)] = joined;
}

bool NavGraph::mayCut(NavNode closed) const {
    // Any way that went through the closed node enters and leaves it by two
    // of its open neighbours; while those neighbours reach each other among
    // themselves, the way goes round and no region falls apart.
    NavNode open[kMaxNeighbours];
    int count = 0;
    const NavNode* nb = neighbours(closed);
    for (int i = 0; i < kMaxNeighbours && nb[i] != kNoNavNode; ++i)
        if (walkable(nb[i])) open[count++] = nb[i];
    if (count <= 1) return false;
    // Bit i stands for open[i]. The flood starts at the first open neighbour; grown holds those
    // found in the last round. With three, where 0 and 1 touch and 2 stands apart, it stops at
    // 0b011, not 0b111, and the answer is true. That only means a cut is possible, since a longer
    // way round may exist.
    uint32_t reached = 1u, grown = 1u;
    while (grown) {
        uint32_t next = 0;
        for (int a = 0; a < count; ++a) {
            if (!(grown & (1u << a))) continue;
            const NavNode* an = neighbours(open[a]);
            for (int b = 0; b < count; ++b) {
                if (reached & (1u << b)) continue;
                for (int s = 0; s < kMaxNeighbours && an[s] != kNoNavNode; ++s)
                    if (an[s] == open[b]) {
                        next |= 1u << b;
                        break;
                    }
            }
        }
        reached |= next;
        grown = next;
    }
    return reached != (1u << count) - 1u;
}

float NavGraph::arc(NavNode a, NavNode b) const {
    const NavPlanet& p = planets_[static_cast<size_t>(planetOf(a))];
    float c = std::clamp(glm::dot(direction(a), direction(b)), -1.0f, 1.0f);
    return p.nodeRadius() * std::acos(c);
}

int NavGraph::nearestPlanet(const Vec3& at) const {
    int best = -1;
    float bestGap = std::numeric_limits<float>::max();
    for (int i = 0; i < planetCount(); ++i) {
        const NavPlanet& p = planets_[static_cast<size_t>(i)];
        // Measures to the sphere, not the centre: at 11 from the centre of a planet of radius 10
        // the gap is 1, which beats a gap of 2 to a small planet whose centre is only 3 away.
        float gap = std::abs(glm::distance(at, p.centre) - p.nodeRadius());
        if (gap < bestGap) bestGap = gap, best = i;
    }
    return best;
}

NavNode NavGraph::nearestNode(const Vec3& at, int planet) const {
    if (planet < 0) planet = nearestPlanet(at);
    if (planet < 0 || planet >= planetCount()) return kNoNavNode;
    const NavPlanet& p = planets_[static_cast<size_t>(planet)];
    // Look near the point's foot on the node sphere.
    Vec3 d = at - p.centre;
    float len = glm::length(d);
    Vec3 foot = p.centre + (len > 1e-6f ? d / len : Vec3(0, 1, 0)) * p.nodeRadius();
    NavNode best = kNoNavNode;
    float bestD = std::numeric_limits<float>::max();
    Vec3 reach(p.cell);
    forNodesInBox(planet, foot - reach, foot + reach, [&](NavNode n) {
        float dd = glm::dot(position_[n] - foot, position_[n] - foot);
        if (dd < bestD) bestD = dd, best = n;
    });
    if (best != kNoNavNode) return best;
    for (NavNode n = p.firstNode; n < p.firstNode + p.nodeCount; ++n) {
        float dd = glm::dot(position_[n] - foot, position_[n] - foot);
        if (dd < bestD) bestD = dd, best = n;
    }
    return best;
}

NavNode NavGraph::nearestWalkableNode(const Vec3& at, int maxNodes) {
    NavNode start = nearestNode(at);
    if (start == kNoNavNode || walkable(start)) return start;
    // A node counts as seen when its mark equals the stamp, so a new search needs no clearing.
    // Only when the 32-bit stamp wraps to 0 are old marks wiped, as they could match again.
    if (++seenStamp_ == 0) {
        std::fill(seen_.begin(), seen_.end(), 0u);
        seenStamp_ = 1;
    }
    scratch_.clear();
    scratch_.push_back(start);
    seen_[static_cast<size_t>(start)] = seenStamp_;
    int visited = 1;
    while (!scratch_.empty() && visited < maxNodes) {
        scratchNext_.clear();
        NavNode best = kNoNavNode;
        float bestD = std::numeric_limits<float>::max();
        for (NavNode n : scratch_) {
            const NavNode* nb = neighbours(n);
            for (int s = 0; s < kMaxNeighbours && nb[s] != kNoNavNode; ++s) {
                NavNode m = nb[s];
                if (seen_[static_cast<size_t>(m)] == seenStamp_) continue;
                seen_[static_cast<size_t>(m)] = seenStamp_;
                ++visited;
                scratchNext_.push_back(m);
                if (walkable(m)) {
                    float dd = glm::dot(position_[m] - at, position_[m] - at);
                    if (dd < bestD) bestD = dd, best = m;
                }
            }
        }
        // The first ring with an open node ends the search. Fewest steps come first, and straight
        // distance only decides within the ring.
        if (best != kNoNavNode) return best;
        scratch_.swap(scratchNext_);
    }
    return kNoNavNode;
}

bool NavGraph::lineWalkable(NavNode a, NavNode b, int& steps) const {
    if (a == b) return walkable(a);
    if (planetOf(a) != planetOf(b)) return false;
    const Vec3& db = direction(b);
    Vec3 normal = glm::cross(direction(a), db);
    float len = glm::length(normal);
    // Equal or opposite directions span no plane, so there is no one great circle to follow.
    if (len < 1e-6f) return false;
    normal /= len;
    const NavPlanet& p = planets_[static_cast<size_t>(planetOf(a))];
    const int limit = 2 * static_cast<int>(arc(a, b) / std::max(p.spacing * 0.5f, 1e-4f)) + 8;
    NavNode n = a;
    for (int taken = 0; n != b; ++taken) {
        if (taken > limit) return false;
        const float here = glm::dot(direction(n), db);
        const NavNode* nb = neighbours(n);
        NavNode best = kNoNavNode;
        float bestOff = std::numeric_limits<float>::max();
        for (int s = 0; s < kMaxNeighbours && nb[s] != kNoNavNode; ++s) {
            NavNode m = nb[s];
            if (m == b) {
                best = b;
                break;
            }
            // Only neighbours strictly nearer to b count, so the walk cannot turn in circles.
            if (glm::dot(direction(m), db) <= here) continue;
            float off = std::abs(glm::dot(direction(m), normal));
            if (off < bestOff) bestOff = off, best = m;
        }
        ++steps;
        // A closed best neighbour ends the walk even if another is open, since this tests the line
        // and does not look for a way round. The flag of a is read only when a equals b.
        if (best == kNoNavNode || !walkable(best)) return false;
        n = best;
    }
    return true;
}

int32_t NavGraph::region(NavNode n) {
    // Region numbers can change with a relabel or merge: compare them, do not keep them.
    if (regionsDirty_) labelRegions();
    const int32_t label = region_[static_cast<size_t>(n)];
    return label < 0 ? -1 : rootOf(label);
}

void NavGraph::labelRegions() {
    ++relabels_;
    std::fill(region_.begin(), region_.end(), -1);
    int32_t next = 0;
    for (NavNode s = 0; s < nodeCount(); ++s) {
        if (!walkable(s) || region_[static_cast<size_t>(s)] >= 0) continue;
        scratch_.clear();
        scratch_.push_back(s);
        region_[static_cast<size_t>(s)] = next;
        while (!scratch_.empty()) {
            NavNode n = scratch_.back();
            scratch_.pop_back();
            const NavNode* nb = neighbours(n);
            for (int i = 0; i < kMaxNeighbours && nb[i] != kNoNavNode; ++i) {
                NavNode m = nb[i];
                if (!walkable(m) || region_[static_cast<size_t>(m)] >= 0) continue;
                region_[static_cast<size_t>(m)] = next;
                scratch_.push_back(m);
            }
        }
        ++next;
    }
    // Room for as many labels as nodes, so freeing nodes later never grows it.
    regionParent_.reserve(region_.size());
    // Drops labels merged or added since the last flood; each one left is its own root.
    regionParent_.resize(static_cast<size_t>(next));
    for (int32_t r = 0; r < next; ++r) regionParent_[static_cast<size_t>(r)] = r;
    regionsDirty_ = false;
}

}  // namespace vk
