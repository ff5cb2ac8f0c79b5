/*
 * Checks that FacebookManager initialises the social SDK in its first frame, reports activation
 * once that completes, and logs when the game is hidden or shown. The scripted SDK completes only
 * when a test says so, while the local one completes by itself a frame later. One manager stays
 * registered across scene loads, and later ones are removed.
 */
#include "online/facebook_manager.h"

#include <gtest/gtest.h>

#include "platform/core/engine_fixture.h"
#include "platform/services/social.h"

class FacebookTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    SocialSdk::Set(&sdk);
  }
  // The engine goes first, then the global pointer is cleared before the SDK member it refers to
  // is destroyed.
  void TearDown() override {
    EngineTest::TearDown();
    SocialSdk::Set(nullptr);
  }
  ScriptedSocialSdk sdk;
};

TEST_F(FacebookTest, InitialisesThenReportsActivation) {
  auto* fb = GameObject::Create("Social")->AddComponent<FacebookManager>();
  // The instance is registered while the component is being added, before any frame has run.
  EXPECT_EQ(FacebookManager::instance.get(), fb);
  EXPECT_TRUE(sdk.calls.empty())
      << "the SDK is initialised before the first frame, not on creation";
  Step();
  EXPECT_EQ(sdk.calls, (std::vector<std::string>{"Init"}));
  sdk.CompleteInit();
  EXPECT_EQ(sdk.calls, (std::vector<std::string>{"Init", "ActivateApp"}));
  EXPECT_TRUE(log.Contains("Zorvik - Facebook initialized", LogLevel::Info));
  sdk.RaiseHide(true);
  sdk.RaiseHide(false);
  EXPECT_TRUE(log.Contains("Zorvik - Is the game hidden? True", LogLevel::Info));
  EXPECT_TRUE(log.Contains("Zorvik - Is the game hidden? False", LogLevel::Info));
  EXPECT_EQ(Time::timeScale, 1.0f) << "hiding neither pauses nor resumes";
}

TEST_F(FacebookTest, SecondManagerRemovesItsWholeObject) {
  auto* first = GameObject::Create("Social")->AddComponent<FacebookManager>();
  Step();
  // The Ref turns false once the whole object is destroyed, and the single Init shows that the
  // duplicate never reached the SDK.
  Ref<GameObject> second = GameObject::Create("Social again");
  second->AddComponent<FacebookManager>();
  Step(2);
  EXPECT_FALSE(second);
  EXPECT_EQ(FacebookManager::instance.get(), first);
  EXPECT_EQ(sdk.calls, (std::vector<std::string>{"Init"}));
}

TEST_F(FacebookTest, SurvivesASceneLoad) {
  GameObject::Create("Social")->AddComponent<FacebookManager>();
  Step();
  SceneManager::SetBuildList({"scenes/sample.json"});
  SceneManager::LoadScene(0);
  Step(2);
  EXPECT_TRUE(FacebookManager::instance);
}

TEST_F(FacebookTest, LocalSdkInitialisesOnTheNextFrame) {
  SocialSdk::Set(nullptr);
  GameObject::Create("Social")->AddComponent<FacebookManager>();
  Step();
  EXPECT_FALSE(log.Contains("Zorvik - Facebook initialized", LogLevel::Info));
  Step();
  EXPECT_TRUE(SocialSdk::Get().IsInitialized());
  EXPECT_TRUE(log.Contains("Zorvik - Facebook initialized", LogLevel::Info));
}
