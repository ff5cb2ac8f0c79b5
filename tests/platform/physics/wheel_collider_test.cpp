/*
 * Puts a four-wheeled car on flat ground or in the air and checks ground contact, hit data and
 * wheel speed. Car builds the chassis and fills the shared wheels list, and the tests then run
 * fixed steps and read each wheel. On the ground the car first needs time to settle on its
 * suspension.
 */
#include "platform/physics/wheel_collider.h"

#include <gtest/gtest.h>

#include "platform/physics/physics_fixture.h"

namespace {

class WheelColliderTest : public PhysicsTest {
 protected:
  // A 2 x 0.5 x 3 chassis of 100 kg at `height`, with a wheel of radius 0.4 under each corner.
  GameObject* Car(float height) {
    GameObject* car = Box("Car", {0, height, 0}, {2, 0.5f, 3});
    car->AddComponent<Rigidbody>()->mass = 100;
    for (int i = 0; i < 4; ++i) {
      GameObject* w = GameObject::Create("Wheel" + std::to_string(i));
      w->transform()->SetParent(car->transform());
      // Odd wheels go to the +x side, and the first two to the front. Wheel 1, for example, sits
      // at (1, -0.4, 1.2).
      w->transform()->localPosition = Vector3(i % 2 ? 1.0f : -1.0f, -0.4f, i < 2 ? 1.2f : -1.2f);
      wheels.push_back(w->AddComponent<WheelCollider>());
      wheels.back()->radius = 0.4f;
    }
    return car;
  }
  // In the order Car made them. Each test gets its own fixture object, so the list starts empty.
  std::vector<WheelCollider*> wheels;
};

TEST_F(WheelColliderTest, OnFlatGroundEachWheelTouchesDownUnderItsCentre) {
  Ground();
  GameObject* car = Car(1.0f);
  Fixed(150);
  float y = car->transform()->position().y;
  EXPECT_GT(y, 0.6f) << "the suspension holds the chassis up";
  EXPECT_LT(y, 1.2f);
  for (WheelCollider* w : wheels) {
    SCOPED_TRACE(w->gameObject()->name);
    EXPECT_TRUE(w->isGrounded());
    WheelHit hit;
    ASSERT_TRUE(w->GetGroundHit(hit));
    EXPECT_NEAR(hit.point.y, 0, 1e-3f);
    EXPECT_NEAR(hit.normal.y, 1, 1e-4f);
    EXPECT_NEAR(hit.point.x, w->transform()->position().x, 0.05f);
    EXPECT_NEAR(hit.point.z, w->transform()->position().z, 0.05f);
    ASSERT_NE(hit.collider, nullptr);
    EXPECT_EQ(hit.collider->gameObject()->name, "Ground");
    EXPECT_NEAR(w->rpm(), 0, 1.0f) << "standing still";
    EXPECT_GT(hit.force, 0);
  }
}

TEST_F(WheelColliderTest, MotorTorqueRollsForwardAndTheRpmMatchesTheSpeed) {
  Ground();
  GameObject* car = Car(1.0f);
  // The car settles before the torque is applied, so that the wheels push against the ground from
  // the start.
  Fixed(100);
  for (WheelCollider* w : wheels) w->motorTorque = 60;
  Fixed(50);
  Rigidbody* rb = car->GetComponent<Rigidbody>();
  float v = rb->velocity().z;
  EXPECT_GT(v, 0.5f) << "drives along +z";
  EXPECT_GT(car->transform()->position().z, 0.1f);
  // A rolling wheel turns once per circumference travelled.
  float expected = v / (2 * 3.14159265f * 0.4f) * 60;
  // At 1 m/s, for example, a circumference of 2.51 m gives 0.4 turns a second, or about 24 rpm.
  // The tolerance of a tenth leaves room for slip.
  for (WheelCollider* w : wheels) EXPECT_NEAR(w->rpm(), expected, expected * 0.1f);
}

TEST_F(WheelColliderTest, InTheAirNoWheelTouchesAndNoHitIsGiven) {
  GameObject* car = Car(20.0f);
  Fixed(5);
  for (WheelCollider* w : wheels) {
    EXPECT_FALSE(w->isGrounded());
    WheelHit hit;
    // A recognisable value, so that a failed query writing to the hit would be noticed.
    hit.point = Vector3(7, 7, 7);
    EXPECT_FALSE(w->GetGroundHit(hit));
    EXPECT_EQ(hit.point.x, 7) << "left untouched";
  }
  EXPECT_LT(car->transform()->position().y, 20.0f) << "falls freely";
}

TEST_F(WheelColliderTest, WheelsOutliveTheirChassisAndDisabledWheelsDropOut) {
  Ground();
  GameObject* car = Car(1.0f);
  Fixed(50);
  wheels[0]->SetEnabled(false);
  Fixed(5);
  // A disabled wheel must stop reporting the contact it had, while its neighbour keeps its own.
  EXPECT_FALSE(wheels[0]->isGrounded());
  EXPECT_TRUE(wheels[1]->isGrounded());
  // Wheels without a chassis are simply idle.
  Object::Destroy(car->GetComponent<Rigidbody>());
  // The wheels are still children of the car but have lost the body they acted on, and stepping
  // must cope with that. The lone wheel below never had one.
  Fixed(5);
  GameObject* lone = GameObject::Create("Lone");
  lone->AddComponent<WheelCollider>();
  Fixed(5);
  EXPECT_FALSE(lone->GetComponent<WheelCollider>()->isGrounded());
}

}  // namespace
