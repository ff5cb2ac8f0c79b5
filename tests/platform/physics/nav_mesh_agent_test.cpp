/*
 * Sends agents across flat scenes and checks the planned corners, the path status and the walk
 * itself. SetDestination plans at once, so corners and status are read right after it. Step then
 * moves the agent frame by frame, at 60 frames a second, until remainingDistance is 0. Obstacles
 * are ordinary boxes, and moving one is what makes a path stale.
 */
#include "platform/physics/nav_mesh_agent.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/physics/physics_fixture.h"

namespace {

class NavMeshAgentTest : public PhysicsTest {
 protected:
  NavMeshAgent* Agent(Vector3 at) {
    GameObject* go = GameObject::Create("Fielder");
    go->transform()->SetPosition(at);
    auto* a = go->AddComponent<NavMeshAgent>();
    a->speed = 5;
    a->radius = 0.3f;
    return a;
  }
  // True when the segment from a to b keeps `clearance` away from the box (x, z only).
  static bool Avoids(Vector3 a, Vector3 b, const Bounds& box, float clearance) {
    // Samples 201 points along the segment and fails on the first inside the box grown by the
    // clearance. A leg of 4 m is tested every 2 cm.
    for (int i = 0; i <= 200; ++i) {
      Vector3 p = Vector3::Lerp(a, b, i / 200.0f);
      if (p.x > box.min().x - clearance && p.x < box.max().x + clearance &&
          p.z > box.min().z - clearance && p.z < box.max().z + clearance)
        return false;
    }
    return true;
  }
};

TEST_F(NavMeshAgentTest, OnOpenGroundWalksStraightToTheGoalAndArrivesExactly) {
  Ground();
  NavMeshAgent* a = Agent({0, 0, 0});
  EXPECT_FALSE(a->hasPath());
  EXPECT_EQ(a->remainingDistance(), 0);
  ASSERT_TRUE(a->SetDestination({3, 0, 4}));
  EXPECT_EQ(a->pathStatus(), NavMeshPathStatus::PathComplete);
  EXPECT_EQ(a->pathCorners().size(), 2u) << "a straight line";
  EXPECT_NEAR(a->remainingDistance(), 5, 1e-4f);
  Step(30);  // half a second at 5 units a second
  EXPECT_NEAR(a->remainingDistance(), 2.5f, 0.01f);
  // Forty frames would cover 3.3 m with only 2.5 m left. The agent must therefore stop on the goal
  // without overshooting, and the checks below are exact.
  Step(40);
  EXPECT_EQ(a->remainingDistance(), 0);
  Vector3 p = a->transform()->position();
  EXPECT_EQ(p.x, 3);
  EXPECT_EQ(p.z, 4);
  EXPECT_TRUE(a->hasPath()) << "the path lasts until a new destination";
  EXPECT_EQ(a->pathStatus(), NavMeshPathStatus::PathComplete);
}

TEST_F(NavMeshAgentTest, WalksAroundAWallThatStandsInTheWay) {
  Ground();
  // The wall covers x = -2 to 2 right across the straight line, so any route needs at least one
  // corner between start and goal.
  GameObject* wall = Box("Wall", {0, 1, 2}, {4, 2, 0.5f});
  NavMeshAgent* a = Agent({0, 0, 0});
  ASSERT_TRUE(a->SetDestination({0, 0, 4}));
  EXPECT_EQ(a->pathStatus(), NavMeshPathStatus::PathComplete);
  std::vector<Vector3> c = a->pathCorners();
  ASSERT_GE(c.size(), 3u);
  Bounds box = wall->GetComponent<Collider>()->bounds();
  // The clearance is a little under the agent's radius of 0.3 to allow for rounding.
  for (size_t i = 0; i + 1 < c.size(); ++i)
    EXPECT_TRUE(Avoids(c[i], c[i + 1], box, 0.29f)) << "leg " << i;
  EXPECT_GT(a->remainingDistance(), 4.5f) << "longer than the straight line";
  ASSERT_TRUE(StepUntil([&] { return a->remainingDistance() == 0; }, 600));
  EXPECT_NEAR(a->transform()->position().z, 4, 1e-5f);
}

TEST_F(NavMeshAgentTest, AGoalShutInAGivesAPartialPathToTheNearestReachablePoint) {
  Ground();
  // A closed pen around (0, 0, 6).
  Box("N", {0, 1, 7.5f}, {4, 2, 0.5f});
  Box("S", {0, 1, 4.5f}, {4, 2, 0.5f});
  Box("E", {1.75f, 1, 6}, {0.5f, 2, 3.5f});
  Box("W", {-1.75f, 1, 6}, {0.5f, 2, 3.5f});
  NavMeshAgent* a = Agent({0, 0, 0});
  // A goal that can't be reached still counts as success as long as part of the way can be walked.
  // Only the status tells the two apart.
  EXPECT_TRUE(a->SetDestination({0, 0, 6}));
  EXPECT_EQ(a->pathStatus(), NavMeshPathStatus::PathPartial);
  Vector3 end = a->pathCorners().back();
  // 4.5 - 0.25 is the outer face of the south wall.
  EXPECT_LT(end.z, 4.5f - 0.25f) << "stops outside the pen";
  EXPECT_NEAR(end.x, 0, 0.3f) << "at the side nearest the goal";
  ASSERT_TRUE(StepUntil([&] { return a->remainingDistance() == 0; }, 600));
  // Reaching the end of a partial path does not turn it into a complete one.
  EXPECT_EQ(a->pathStatus(), NavMeshPathStatus::PathPartial);
}

TEST_F(NavMeshAgentTest, AnAgentBuriedInAnObstacleHasNoPath) {
  Box("Rock", {0, 1, 0}, {6, 2, 6});
  NavMeshAgent* a = Agent({0, 0, 0});
  EXPECT_FALSE(a->SetDestination({10, 0, 0}));
  EXPECT_EQ(a->pathStatus(), NavMeshPathStatus::PathInvalid);
  EXPECT_FALSE(a->hasPath());
  Step(10);
  EXPECT_EQ(a->transform()->position().x, 0) << "does not move";
  // A destination that is not a number throws, unlike an unreachable one, which returns false.
  EXPECT_THROW(a->SetDestination({std::nanf(""), 0, 0}), EngineError);
}

TEST_F(NavMeshAgentTest, AMovedObstacleMakesThePathStaleForAFrameThenItPlansAgain) {
  Ground();
  GameObject* wall = Box("Wall", {20, 1, 2}, {4, 2, 0.5f});
  NavMeshAgent* a = Agent({0, 0, 0});
  // At under 1 cm a frame the agent is still close to its start when the wall drops into its way.
  a->speed = 0.5f;
  ASSERT_TRUE(a->SetDestination({0, 0, 4}));
  EXPECT_EQ(a->pathCorners().size(), 2u);
  Step(1);
  EXPECT_FALSE(a->isPathStale());
  wall->transform()->SetPosition({0, 1, 2});
  Step(1);
  EXPECT_TRUE(a->isPathStale());
  Step(1);
  EXPECT_FALSE(a->isPathStale());
  EXPECT_GE(a->pathCorners().size(), 3u) << "the new path goes round the wall";

  a->autoRepath = false;
  wall->transform()->SetPosition({20, 1, 2});
  // With repathing on, the flag was gone by the second frame, so three frames show that it now
  // stays.
  Step(3);
  EXPECT_TRUE(a->isPathStale()) << "stays stale without repathing";
}

}  // namespace
