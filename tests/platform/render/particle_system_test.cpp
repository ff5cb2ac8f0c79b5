/*
 * Steps a particle system through whole frames and checks how many particles are alive, when it
 * counts as playing, and what it adds to a camera's render list. The shared system emits 10
 * particles a second that live for one second, so it settles at about 10, and 60 steps make one
 * second. Playing and emitting are separate states: a stopped system emits no more but goes on
 * playing until its last particle dies. Emit adds particles without Play, which the tests use
 * where they need an exact number.
 */
#include "platform/render/particle_system.h"

#include <gtest/gtest.h>

#include "platform/core/engine_fixture.h"
#include "platform/render/camera.h"
#include "platform/render/render_list.h"

namespace {

class ParticleSystemTest : public EngineTest {
 protected:
  // 10 particles a second of 1 s each, straight up at 1 unit per second.
  ParticleSystem* MakeSystem(const std::string& name = "Dust") {
    GameObject* go = GameObject::Create(name);
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->rateOverTime = 10;
    ps->startLifetime = 1;
    ps->startSpeed = 1;
    ps->coneAngle = 0;
    return ps;
  }
};

TEST_F(ParticleSystemTest, EmitsAtItsRateAndEachParticleLivesItsLifetime) {
  ParticleSystem* ps = MakeSystem();
  EXPECT_FALSE(ps->isPlaying());
  Step(30);
  EXPECT_EQ(ps->particleCount(), 0) << "emits nothing before Play";
  ps->Play();
  // Table: seconds played, particles alive (the rate fills to rate x lifetime and holds).
  struct Case {
    int frames;
    int alive;
  };
  int played = 0;
  // Frames add up from row to row, so the checks come after 30, 60, 120 and 240. Half a second at
  // 10 a second gives 5; from one second on, as many die as are born. The tolerance of one covers
  // a birth or death that falls on the checked frame.
  for (Case c : {Case{30, 5}, Case{30, 10}, Case{60, 10}, Case{120, 10}}) {
    Step(c.frames);
    played += c.frames;
    EXPECT_NEAR(ps->particleCount(), c.alive, 1) << "after " << played << " frames";
    for (const Particle& p : ps->particles()) {
      EXPECT_LT(p.age, ps->startLifetime);
      // Straight up at 1 unit a second: height is the particle's age.
      EXPECT_NEAR(p.position.y, p.age, 1e-3f);
    }
  }
  EXPECT_TRUE(ps->isPlaying());
}

TEST_F(ParticleSystemTest, EmissionOffLetsLiveParticlesFinish) {
  ParticleSystem* ps = MakeSystem();
  ps->Play();
  Step(60);
  int alive = ps->particleCount();
  ASSERT_GE(alive, 9);
  ps->emissionEnabled = false;
  Step(30);
  EXPECT_LT(ps->particleCount(), alive);
  EXPECT_GT(ps->particleCount(), 0) << "the younger half still lives";
  EXPECT_TRUE(ps->isPlaying()) << "a system with emission off is still playing";
  // With the 30 frames before, this makes 61, one more than a lifetime, so even a particle born
  // just before emission went off has died.
  Step(31);
  EXPECT_EQ(ps->particleCount(), 0);
  ps->emissionEnabled = true;
  Step(30);
  EXPECT_GT(ps->particleCount(), 0) << "emission back on emits again";
}

TEST_F(ParticleSystemTest, StopEndsPlayingOnceTheLastParticleDies) {
  ParticleSystem* ps = MakeSystem();
  ps->Play();
  Step(60);
  ps->Stop();
  EXPECT_TRUE(ps->isPlaying()) << "live particles keep it playing";
  EXPECT_FALSE(ps->isEmitting());
  // One frame more than a lifetime, so that the youngest particle is gone too.
  Step(61);
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_FALSE(ps->isPlaying());

  ps->Play();
  Step(30);
  ps->Stop(true);
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_FALSE(ps->isPlaying()) << "a cleared stop ends at once";
}

TEST_F(ParticleSystemTest, ANonLoopingSystemStopsAfterItsDuration) {
  ParticleSystem* ps = MakeSystem();
  ps->looping = false;
  ps->duration = 0.5f;
  ps->Play();
  // The last particle is born by 0.5 s and dead by 1.5 s, or 90 frames; 120 leaves a margin.
  Step(120);
  EXPECT_FALSE(ps->isPlaying());
  EXPECT_EQ(ps->particleCount(), 0);
}

TEST_F(ParticleSystemTest, CapsAtMaxParticlesAndRefusesBadTimeSteps) {
  ParticleSystem* ps = MakeSystem("Burst");
  ps->maxParticles = 7;
  // Asks for more than the cap: the surplus is dropped without an error.
  ps->Emit(20);
  EXPECT_EQ(ps->particleCount(), 7);
  try {
    ps->Simulate(-1);
    FAIL() << "a negative step was taken";
  } catch (const EngineError& e) {
    EXPECT_NE(std::string(e.what()).find("'Burst'"), std::string::npos) << e.what();
  }
  // The refused step must leave the particles as they were.
  EXPECT_EQ(ps->particleCount(), 7);
}

TEST_F(ParticleSystemTest, DrawsEveryLiveParticleAsOneBatchOfFacingQuads) {
  Screen::SetSize(1280, 720);
  GameObject* camGo = GameObject::Create("Camera");
  camGo->transform()->localPosition = Vector3(0, 0, -10);
  auto* cam = camGo->AddComponent<Camera>();
  cam->orthographic = true;  // 72 pixels per unit
  ParticleSystem* ps = MakeSystem();
  // Without speed the particles stay at the origin, so each quad lands on the middle of the screen
  // and its corners are known.
  ps->startSpeed = 0;
  ps->startSize = 0.5f;
  ps->fadeOut = false;
  // The system is not playing, so the step below adds nothing to these 25 and the counts can be
  // exact.
  ps->Emit(25);
  Step(1);
  RenderList list = RenderList::Build();
  ASSERT_EQ(list.cameras.size(), 1u);
  ASSERT_EQ(list.cameras[0].items.size(), 1u);
  const DrawBatch& b = list.cameras[0].items[0].batch;
  EXPECT_EQ(b.vertices.size(), 25u * 4);
  EXPECT_EQ(b.indices.size(), 25u * 6);
  // Each quad is 0.5 units = 36 pixels square, centred on the screen's middle.
  EXPECT_NEAR(b.vertices[0].pos.x, 640 - 18, 0.01f);
  // Vertex 2 is the corner opposite vertex 0, so the two give the full width of 36 pixels.
  EXPECT_NEAR(b.vertices[2].pos.x, 640 + 18, 0.01f);
  EXPECT_NEAR(b.vertices[0].pos.y, 360 - 18, 0.01f);
  EXPECT_TRUE(ps->isVisible);

  ps->Clear();
  list = RenderList::Build();
  EXPECT_TRUE(list.cameras[0].items.empty()) << "nothing alive, nothing drawn";
}

}  // namespace
