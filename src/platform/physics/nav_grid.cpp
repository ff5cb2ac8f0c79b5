// The navigation layer's grid search: static solid colliders rasterised onto a grid over the
// ground plane, A* over its cells (eight neighbours, no cutting past blocked corners), then the
// path pulled straight wherever the grid shows a clear line.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <queue>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/errors.h"
#include "platform/core/game_object.h"
#include "platform/core/math/bounds.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/physics/bullet_internal.h"
#include "platform/physics/nav_mesh_agent.h"

// SetDestination stores the target and calls Plan, which builds a fresh grid from the current
// obstacles, searches it and leaves the pulled-straight result in corners_. Update then walks that
// list through Advance, dropping corners as they are passed. An obstacle version shared by all
// agents tells Update when a path was planned against an older scene and should be planned again.
// No grid outlives its Plan call, so the corners and the version number are what carry over
// between frames.
VLM_REGISTER(NavMeshAgent, Behaviour)
    .Field("speed", &NavMeshAgent::speed)
    .Field("stoppingDistance", &NavMeshAgent::stoppingDistance)
    .Field("radius", &NavMeshAgent::radius)
    .Field("stepHeight", &NavMeshAgent::stepHeight)
    .Field("height", &NavMeshAgent::height)
    .Field("autoRepath", &NavMeshAgent::autoRepath)
    .Field("isStopped", &NavMeshAgent::isStopped);

float NavMeshAgent::cellSize = 0.25f;

namespace {

constexpr int kMaxCellsPerSide = 768;  // caps one search at about 600,000 cells

// A collider with any attached body is left out, kinematic ones included, so agents plan straight
// through moving objects.
bool IsObstacle(const Collider* c) {
  if (c->isTrigger || c->IsDestroying() || !c->enabled()) return false;
  return c->attachedRigidbody() == nullptr;
}

std::vector<Bounds> Obstacles() {
  std::vector<Bounds> out;
  for (ColliderImpl* ci : bullet_detail::state().colliders)
    if (ci->registered && IsObstacle(ci->collider)) out.push_back(ci->collider->bounds());
  return out;
}

// Changes whenever a static obstacle appears, goes or moves; judged once per frame.
int versionFrame = -1;
// version only grows, so a path planned before a change stays stale even if the obstacles later
// return to their old places.
uint64_t lastHash = 0, version = 1;

// The first call in a frame hashes the boxes and later calls reuse the answer, so a change made
// after that call is noticed next frame. The hash takes exact float bits in list order: the
// smallest move counts, and so does a reordering. Boxes at every height are included, even those a
// given agent would walk under.
uint64_t ObstacleVersion() {
  int& frame = versionFrame;
  if (frame == Time::frameCount) return version;
  frame = Time::frameCount;
  uint64_t h = 1469598103934665603ull;
  auto mix = [&h](float f) {
    uint32_t bits;
    std::memcpy(&bits, &f, 4);
    h = (h ^ bits) * 1099511628211ull;
  };
  for (const Bounds& b : Obstacles()) {
    mix(b.min().x), mix(b.min().y), mix(b.min().z), mix(b.max().x), mix(b.max().y), mix(b.max().z);
  }
  if (h != lastHash) {
    lastHash = h;
    ++version;
  }
  return version;
}

struct Grid {
  float x0 = 0, z0 = 0, cell = 1;
  int w = 0, h = 0;
  std::vector<uint8_t> blocked;

  int Index(int x, int z) const { return z * w + x; }
  bool Inside(int x, int z) const { return x >= 0 && z >= 0 && x < w && z < h; }
  bool Free(int x, int z) const { return Inside(x, z) && !blocked[Index(x, z)]; }
  void CellOf(const Vector3& p, int& x, int& z) const {
    // floor, not a bare cast, keeps points left of the origin outside: an offset of -0.1 with 0.25
    // cells gives -1, where truncation would give cell 0.
    x = static_cast<int>(std::floor((p.x - x0) / cell));
    z = static_cast<int>(std::floor((p.z - z0) / cell));
  }
  Vector3 Centre(int x, int z, float y) const {
    return Vector3(x0 + (x + 0.5f) * cell, y, z0 + (z + 0.5f) * cell);
  }
  // Every cell the segment passes through is free (sampled at a quarter cell).
  bool ClearLine(const Vector3& a, const Vector3& b) const {
    float len = std::hypot(b.x - a.x, b.z - a.z);
    // A segment 1 unit long on 0.25 cells gives n = 16, so 17 samples with both ends. The minimum
    // of 1 keeps the division by n valid when a and b coincide.
    int n = std::max(1, static_cast<int>(std::ceil(len / (cell * 0.25f))));
    for (int i = 0; i <= n; ++i) {
      float t = static_cast<float>(i) / n;
      int x, z;
      CellOf(Vector3(a.x + (b.x - a.x) * t, 0, a.z + (b.z - a.z) * t), x, z);
      if (!Free(x, z)) return false;
    }
    return true;
  }
};

Grid MakeGrid(const Vector3& from, const Vector3& to, const NavMeshAgent& agent) {
  std::vector<Bounds> obstacles = Obstacles();
  // Only boxes overlapping this height band count, and merely touching it does not. With the feet
  // at 0 and the default sizes the band is 0.05 to 2, so a floor whose top is at 0 is skipped.
  float lo = from.y + agent.stepHeight, hi = from.y + agent.height;
  std::vector<Bounds> solid;
  float minX = std::min(from.x, to.x), maxX = std::max(from.x, to.x);
  float minZ = std::min(from.z, to.z), maxZ = std::max(from.z, to.z);
  for (const Bounds& b : obstacles) {
    if (b.max().y <= lo || b.min().y >= hi) continue;
    solid.push_back(b);
    // The area takes in every solid box, not just the two end points, so a route round the outside
    // of an obstacle still lies on the grid.
    minX = std::min(minX, b.min().x), maxX = std::max(maxX, b.max().x);
    minZ = std::min(minZ, b.min().z), maxZ = std::max(maxZ, b.max().z);
  }
  // Boxes grow by one radius below, so the margin leaves a free rim beyond them. By default it is
  // 0.5 * 2 + 0.25 * 4 = 2 units, of which 0.5 goes to the growth.
  float margin = agent.radius * 2 + NavMeshAgent::cellSize * 4;
  Grid g;
  g.cell = NavMeshAgent::cellSize;
  float span = std::max(maxX - minX, maxZ - minZ) + margin * 2;
  // A very large area coarsens the grid rather than making a huge search.
  if (span / g.cell > kMaxCellsPerSide) g.cell = span / kMaxCellsPerSide;
  g.x0 = minX - margin;
  g.z0 = minZ - margin;
  g.w = static_cast<int>(std::ceil((maxX - minX + margin * 2) / g.cell)) + 1;
  g.h = static_cast<int>(std::ceil((maxZ - minZ + margin * 2) / g.cell)) + 1;
  g.blocked.assign(static_cast<size_t>(g.w) * g.h, 0);
  for (const Bounds& b : solid) {
    float bx0 = b.min().x - agent.radius, bx1 = b.max().x + agent.radius;
    float bz0 = b.min().z - agent.radius, bz1 = b.max().z + agent.radius;
    int cx0 = std::max(0, static_cast<int>(std::floor((bx0 - g.x0) / g.cell)));
    int cx1 = std::min(g.w - 1, static_cast<int>(std::floor((bx1 - g.x0) / g.cell)));
    int cz0 = std::max(0, static_cast<int>(std::floor((bz0 - g.z0) / g.cell)));
    int cz1 = std::min(g.h - 1, static_cast<int>(std::floor((bz1 - g.z0) / g.cell)));
    for (int z = cz0; z <= cz1; ++z)
      for (int x = cx0; x <= cx1; ++x) {
        Vector3 c = g.Centre(x, z, 0);
        // A cell is blocked when its centre lies within the grown box (open edges).
        if (c.x > bx0 && c.x < bx1 && c.z > bz0 && c.z < bz1) g.blocked[g.Index(x, z)] = 1;
      }
  }
  return g;
}

// Length in cells of the shortest eight-way route on an empty grid: offsets 3 and 1 give 3 +
// 0.414, one diagonal and two straight steps. It uses the same step costs as Search, so it does
// not overestimate there, which A* needs to find shortest paths.
float Octile(int ax, int az, int bx, int bz) {
  int dx = std::abs(ax - bx), dz = std::abs(az - bz);
  return static_cast<float>(std::max(dx, dz)) + 0.41421356f * std::min(dx, dz);
}

struct SearchResult {
  std::vector<int> cells;  // start to end
  bool reached = false;
};

// The start must be a cell inside the grid; the goal may be blocked or outside. When the goal
// cannot be reached, the result leads to the reachable cell nearest to it by Octile, with ties
// going to the cheaper one.
SearchResult Search(const Grid& g, int sx, int sz, int gx, int gz) {
  const int n = g.w * g.h;
  std::vector<float> cost(n, std::numeric_limits<float>::infinity());
  std::vector<int> from(n, -1);
  std::vector<uint8_t> closed(n, 0);
  using Entry = std::pair<float, int>;
  std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> open;
  int start = g.Index(sx, sz);
  cost[start] = 0;
  open.push({Octile(sx, sz, gx, gz), start});
  int best = start;
  float bestH = Octile(sx, sz, gx, gz);
  bool goalFree = g.Free(gx, gz);
  // With -1 no cell ever matches the goal, so the loop runs through everything reachable before
  // settling for best.
  int goal = goalFree ? g.Index(gx, gz) : -1;
  while (!open.empty()) {
    int cur = open.top().second;
    open.pop();
    // A cell is pushed again whenever a cheaper way to it turns up, and older entries stay queued.
    // The cheapest comes out first, and the leftovers are dropped here.
    if (closed[cur]) continue;
    closed[cur] = 1;
    int cx = cur % g.w, cz = cur / g.w;
    float hcur = Octile(cx, cz, gx, gz);
    if (hcur < bestH || (hcur == bestH && cost[cur] < cost[best])) best = cur, bestH = hcur;
    if (cur == goal) break;
    for (int dz = -1; dz <= 1; ++dz)
      for (int dx = -1; dx <= 1; ++dx) {
        if (!dx && !dz) continue;
        int nx = cx + dx, nz = cz + dz;
        if (!g.Free(nx, nz)) continue;
        if (dx && dz && (!g.Free(cx + dx, cz) || !g.Free(cx, cz + dz))) continue;
        int ni = g.Index(nx, nz);
        float c = cost[cur] + (dx && dz ? 1.41421356f : 1.0f);
        if (c < cost[ni]) {
          cost[ni] = c;
          from[ni] = cur;
          open.push({c + Octile(nx, nz, gx, gz), ni});
        }
      }
  }
  SearchResult r;
  int end = goal >= 0 && closed[goal] ? goal : best;
  r.reached = end == goal;
  // The start keeps from = -1, which ends the walk back.
  for (int c = end; c >= 0; c = from[c]) r.cells.push_back(c);
  std::reverse(r.cells.begin(), r.cells.end());
  return r;
}

// The free cell nearest to (x, z), by rings; false when there is none close by.
bool NearestFree(const Grid& g, int& x, int& z) {
  if (g.Free(x, z)) return true;
  for (int ring = 1; ring < 8; ++ring)
    for (int dz = -ring; dz <= ring; ++dz)
      for (int dx = -ring; dx <= ring; ++dx) {
        if (std::max(std::abs(dx), std::abs(dz)) != ring) continue;
        if (g.Free(x + dx, z + dz)) {
          x += dx, z += dz;
          return true;
        }
      }
  return false;
}

}  // namespace

// Clearing versionFrame forces a new hash even if the frame counter restarts and repeats a number.
// version itself is kept, so it never runs backwards.
VLM_ON_RESET({
  versionFrame = -1;
  NavMeshAgent::cellSize = 0.25f;
});

Vector3 NavMeshAgent::destination() const {
  return hasDestination_ ? destination_ : transform()->position();
}

// A partial path also returns true; check pathStatus() to tell it from a complete one. The target
// is kept even when planning fails, but no corners remain then, so Update will not retry by
// itself.
bool NavMeshAgent::SetDestination(const Vector3& target) {
  if (!std::isfinite(target.x) || !std::isfinite(target.y) || !std::isfinite(target.z))
    throw InvalidOperationError("NavMeshAgent on '" + gameObject()->name +
                                "': the destination must be a finite point");
  destination_ = target;
  hasDestination_ = true;
  Plan();
  return status_ != NavMeshPathStatus::PathInvalid;
}

// With no corners hasPath() is false, so Update neither moves the agent nor plans again, although
// the destination is still set. status_ keeps its last value.
void NavMeshAgent::ResetPath() {
  corners_.clear();
  staleSince_ = -1;
}

// hasPath() comes first so that agents without a path do not trigger the obstacle hash.
bool NavMeshAgent::isPathStale() const { return hasPath() && plannedAt_ != ObstacleVersion(); }

void NavMeshAgent::Plan() {
  corners_.clear();
  staleSince_ = -1;
  plannedAt_ = ObstacleVersion();
  // Written as a negation so NaN is refused along with zero and negative sizes, before MakeGrid
  // divides by it.
  if (!(cellSize > 0)) {
    status_ = NavMeshPathStatus::PathInvalid;
    return;
  }
  Vector3 from = transform()->position();
  // The path stays at the agent's own height; the target's y is ignored.
  Vector3 to(destination_.x, from.y, destination_.z);
  Grid g = MakeGrid(from, to, *this);
  int sx, sz, gx, gz;
  g.CellOf(from, sx, sz);
  g.CellOf(to, gx, gz);
  // Only the start is moved to a free cell. A blocked goal is left as it is, and Search then
  // returns a partial path towards it.
  if (!NearestFree(g, sx, sz)) {  // buried inside an obstacle
    status_ = NavMeshPathStatus::PathInvalid;
    return;
  }
  SearchResult r = Search(g, sx, sz, gx, gz);
  status_ = r.reached ? NavMeshPathStatus::PathComplete : NavMeshPathStatus::PathPartial;
  std::vector<Vector3> pts;
  pts.push_back(from);
  for (size_t i = 1; i < r.cells.size(); ++i)
    pts.push_back(g.Centre(r.cells[i] % g.w, r.cells[i] / g.w, from.y));
  if (r.reached) {
    if (pts.size() > 1) pts.pop_back();  // end exactly on the destination, not its cell centre
    pts.push_back(to);
  }
  // Pull the path straight: from each kept point, skip to the farthest point in clear sight.
  std::vector<Vector3> straight;
  size_t i = 0;
  while (i + 1 < pts.size()) {
    size_t j = pts.size() - 1;
    while (j > i + 1 && !g.ClearLine(pts[i], pts[j])) --j;
    straight.push_back(pts[j]);
    i = j;
  }
  // Happens when a partial search gets no nearer than its start cell. The single corner is then
  // the agent's own position, so hasPath() holds and a later obstacle change can still cause a new
  // plan.
  if (straight.empty()) straight.push_back(pts.back());
  corners_ = straight;
}

float NavMeshAgent::remainingDistance() const {
  if (corners_.empty()) return 0;
  float d = 0;
  Vector3 at = transform()->position();
  for (const Vector3& c : corners_) {
    d += Vector3::Distance(at, c);
    at = c;
  }
  return d;
}

std::vector<Vector3> NavMeshAgent::pathCorners() const {
  std::vector<Vector3> out;
  out.push_back(transform()->position());
  out.insert(out.end(), corners_.begin(), corners_.end());
  return out;
}

void NavMeshAgent::Advance(float dt) {
  if (corners_.empty() || isStopped || dt <= 0) return;
  Transform* t = transform();
  float budget = speed * dt;
  float left = remainingDistance() - stoppingDistance;
  if (left <= 0) return;
  // Capping the step at what is left stops the agent at stoppingDistance: 3.5 * 0.1 = 0.35 is cut
  // to 0.2 when 1.2 units remain and it should stop at 1.
  budget = std::min(budget, left);
  Vector3 at = t->position();
  while (budget > 0 && !corners_.empty()) {
    Vector3 next = corners_.front();
    float d = Vector3::Distance(at, next);
    // One step may pass several corners, each using up its share of the budget, so speed does not
    // drop at bends.
    if (d <= budget) {
      at = next;
      budget -= d;
      // The last corner stays so the path (and its status) lasts until a new destination.
      if (corners_.size() == 1) break;
      corners_.erase(corners_.begin());
    } else {
      at = at + (next - at) * (budget / d);
      budget = 0;
    }
  }
  // The agent faces along its net movement for the step, flattened to stay upright. A step too
  // small to give a direction keeps the old rotation.
  Vector3 dir = at - t->position();
  dir.y = 0;
  t->SetPosition(at);
  if (dir.sqrMagnitude() > 1e-12f) t->SetRotation(Quaternion::LookRotation(dir));
}

void NavMeshAgent::Update() {
  if (isPathStale()) {
    // The first stale frame is only recorded; a later one plans again from wherever the agent then
    // stands. Until then, Advance below keeps following the old corners.
    if (staleSince_ < 0) staleSince_ = Time::frameCount;
    // Stale for a frame first, so whoever watches the agent sees it.
    else if (autoRepath && hasDestination_ && staleSince_ < Time::frameCount)
      Plan();
  }
  Advance(Time::deltaTime);
}
