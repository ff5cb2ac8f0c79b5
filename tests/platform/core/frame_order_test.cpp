// One whole frame in order: module passes, phase hooks, behaviour hooks, tasks, delayed calls,
// destroys, the back end and a scene load, each where Engine::Step puts it, whatever the order
// in which they were added.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/engine_fixture.h"
#include "platform/core/recorder.h"
#include "platform/task/task.h"

namespace {

class RecordingBackend : public Backend {
 public:
  void PollInput() override { Recording::Add("backend.PollInput"); }
  void Render() override { Recording::Add("backend.Render"); }
};

// Records only the hooks a frame reaches once: Start and the destroy pair.
class Probe : public Behaviour {
 public:
  std::string label;
  void Start() override { Recording::Add(label + ".Start"); }
  void OnDisable() override { Recording::Add(label + ".OnDisable"); }
  void OnDestroy() override { Recording::Add(label + ".OnDestroy"); }
};

Task Ticker() {
  for (;;) {
    Recording::Add("task");
    co_await NextFrame();
  }
}

class FrameOrderTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Recording::Clear();
    Engine::SetBackend(&backend);
  }
  void TearDown() override {
    for (int id : hooks) Engine::RemoveFrameHook(id);
    Engine::SetBackend(nullptr);
    EngineTest::TearDown();
  }

  Probe* AddProbe(const std::string& label) {
    auto* p = GameObject::Create(label)->AddComponent<Probe>();
    p->label = label;
    return p;
  }

  RecordingBackend backend;
  std::vector<int> hooks;
};

TEST_F(FrameOrderTest, OneFrameRunsEveryStepInItsPlace) {
  // Phase hooks first, then the module passes from the last to the first: the frame's order
  // must not follow either.
  const std::pair<FramePhase, const char*> phases[] = {{FramePhase::EndOfFrame, "EndOfFrame"},
                                                       {FramePhase::Render, "Render"},
                                                       {FramePhase::PreUpdate, "PreUpdate"},
                                                       {FramePhase::FixedStep, "FixedStep"},
                                                       {FramePhase::Input, "Input"}};
  for (const auto& [phase, name] : phases)
    hooks.push_back(
        Engine::AddFrameHook(phase, [n = std::string(name)] { Recording::Add("hook." + n); }));
  const std::pair<FramePass, const char*> passes[] = {
      {FramePass::DebugLines, "DebugLines"}, {FramePass::SocialPoll, "SocialPoll"},
      {FramePass::AdvertPoll, "AdvertPoll"}, {FramePass::ColliderPointer, "ColliderPointer"},
      {FramePass::UiPointer, "UiPointer"},   {FramePass::PhysicsStep, "PhysicsStep"},
      {FramePass::InputFrame, "InputFrame"}};
  for (const auto& [pass, name] : passes)
    hooks.push_back(
        Engine::AddFrameHook(pass, [n = std::string(name)] { Recording::Add("pass." + n); }));

  Application::SetAssetsPath(std::string(CRICKET_SOURCE_DIR) + "/tests/framework/core/data");
  SceneManager::SetBuildList({"scenes/first.json"});

  GameObject* a = GameObject::Create("A");
  auto* rec = a->AddComponent<Recorder>();
  rec->recordFixed = true;
  rec->StartTask(Ticker());
  Step(1, 0.02f);  // A starts; from here on it has every hook

  AddProbe("Fresh");
  Probe* doomed = AddProbe("Doomed");
  Step(1, 0.02f);  // both start
  rec->Invoke("Ping", 0);
  Object::Destroy(doomed->gameObject(), 0.01f);
  SceneManager::LoadScene(0);
  AddProbe("Late");
  Recording::Clear();

  Step(1, 0.02f);  // exactly one fixed step
  const std::vector<std::string> expected = {
      "pass.InputFrame", "backend.PollInput", "hook.Input",
      // fixed step
      "A.FixedUpdate", "pass.PhysicsStep", "hook.FixedStep", "Late.Start",
      // before Update
      "pass.UiPointer", "pass.ColliderPointer", "pass.AdvertPoll", "pass.SocialPoll",
      "hook.PreUpdate", "A.Update",
      // tasks, then delayed calls (the timed destroy is queued here)
      "task", "A.Ping", "A.LateUpdate",
      // drawing
      "hook.Render", "backend.Render",
      // end of frame: destroys, then the passes and hooks, then the scene load, which takes
      // the old scene down newest root first
      "Doomed.OnDisable", "Doomed.OnDestroy", "pass.DebugLines", "hook.EndOfFrame",
      "Late.OnDisable", "Late.OnDestroy", "Fresh.OnDisable", "Fresh.OnDestroy", "A.OnDisable",
      "A.OnDestroy"};
  EXPECT_EQ(Recording::lines(), expected);
  EXPECT_EQ(SceneManager::GetActiveScene()->name, "first");
}

}  // namespace
