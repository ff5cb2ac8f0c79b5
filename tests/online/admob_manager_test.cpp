/*
 * Drives AdmobManager through its request, show, close and reload cycle against two ad SDKs. With
 * the scripted SDK a test finishes, fails or closes an advert by hand, then compares the recorded
 * calls and the log with exact lists. With the local SDK the same steps happen by themselves as
 * engine time passes. A manager acts on its settings only in its first frame, so the tests fill in
 * the fields, call Step, and only then look at what was requested.
 */
#include "online/admob_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/engine_fixture.h"
#include "platform/services/local_ad_sdk.h"
#include "platform/services/scripted_ad_sdk.h"

class AdmobTest : public EngineTest {
 protected:
  // The scripted SDK is installed before a test creates a manager, so the Initialize call of the
  // first frame is recorded too.
  void SetUp() override {
    EngineTest::SetUp();
    AdSdk::Set(&sdk);
  }
  // The engine is torn down while the scripted SDK is still installed. The global pointer is then
  // cleared, because it points at a member of this fixture and would dangle once the fixture is
  // destroyed.
  void TearDown() override {
    EngineTest::TearDown();
    AdSdk::Set(nullptr);
  }

  // Adding the component comes before the ids and switches are set. That works because they are
  // read in the first Step, so callers must not step before this returns.
  AdmobManager* Make(bool inter, bool banner, bool video, const std::string& name = "Ads") {
    GameObject* go = GameObject::Create(name);
    auto* m = go->AddComponent<AdmobManager>();
    m->AndroidAppid = "app-1";
    m->AndroidBanner = "banner-1";
    m->AndroidInterstitial = "inter-1";
    m->AndroidRewardBased = "video-1";
    m->isInterstitial = inter;
    m->isBanner = banner;
    m->isRewardedVideo = video;
    return m;
  }

  // The log lines of the ad handlers, in order, without level.
  std::vector<std::string> Lines() const {
    // Dropping the level lets a test compare text and order in one go. Where the level matters,
    // tests use log.Contains with a LogLevel instead.
    std::vector<std::string> out;
    for (const LogEntry& e : log.entries()) out.push_back(e.text);
    return out;
  }

  ScriptedAdSdk sdk;
};

TEST_F(AdmobTest, NothingRequestedWithSwitchesOffThenRequestShowCloseReload) {
  AdmobManager* ads = Make(false, false, false);
  Step();
  EXPECT_EQ(AdmobManager::instance.get(), ads);
  // Even with the three switches off the SDK itself is initialised, and nothing else is asked of
  // it.
  EXPECT_EQ(sdk.calls, (std::vector<std::string>{"Initialize app-1"}));

  // Nothing loaded: the first show only asks for an advert and returns at once.
  ads->ShowAdmobInterstitialDelay();
  EXPECT_EQ(sdk.calls, (std::vector<std::string>{"Initialize app-1", "CreateInterstitial inter-1",
                                                 "LoadInterstitial inter-1"}));
  EXPECT_FALSE(ads->IsAdmobInterstitialLoaded());

  sdk.interstitials.back()->FinishLoad();
  EXPECT_TRUE(ads->IsAdmobInterstitialLoaded());
  // Clearing both records here makes the later counts cover only the show and what follows it.
  // That is why one CreateInterstitial is expected below although two adverts exist by then.
  sdk.calls.clear();
  log.Clear();
  ads->ShowAdmobInterstitialDelay();
  EXPECT_EQ(sdk.calls, (std::vector<std::string>{"ShowInterstitial inter-1"}));
  sdk.interstitials.back()->Close();
  // Closing leads straight to a new request, so the next over can show an advert again.
  EXPECT_EQ(sdk.Count("CreateInterstitial inter-1"), 1);
  EXPECT_EQ(sdk.Count("LoadInterstitial inter-1"), 1);
  // An advert object is used for one showing: closing it makes the manager create a second object
  // and keep that one, not load the first again.
  EXPECT_EQ(sdk.interstitials.size(), 2u);
  EXPECT_EQ(ads->interstitial, sdk.interstitials.back());
  // The opened line comes from the show call itself, since the test raises only the close by hand.
  // No loaded line follows, because the replacement advert is still pending.
  EXPECT_EQ(Lines(),
            (std::vector<std::string>{"call inter ", "HandleInterstitialOpened event received",
                                      "HandleInterstitialClosed event received"}));
}

TEST_F(AdmobTest, LoadAndFailureLogLines) {
  AdmobManager* ads = Make(true, false, false);
  Step();
  ASSERT_EQ(sdk.interstitials.size(), 1u);
  // One failure writes two entries at different levels: the short notice as an error, the SDK's
  // message as information.
  sdk.interstitials[0]->FailLoad("No fill");
  EXPECT_TRUE(log.Contains("Tavrin INTER ad FAILED to load", LogLevel::Error));
  EXPECT_TRUE(log.Contains("HandleInterstitialFailedToLoad event received with message: No fill",
                           LogLevel::Info));
  // A failed load is not retried by itself...
  Step(10);
  EXPECT_EQ(sdk.interstitials.size(), 1u);
  // ...the next show asks again instead of showing.
  ads->showGameOverInterstitial();
  // The failed advert is replaced by a new object, and because that one is not loaded yet no show
  // call goes out.
  EXPECT_EQ(sdk.interstitials.size(), 2u);
  EXPECT_EQ(sdk.Count("ShowInterstitial inter-1"), 0);
  log.Clear();
  sdk.interstitials[1]->FinishLoad();
  // The exact count shows that a successful load also writes one line per level and nothing more.
  EXPECT_EQ(log.entries().size(), 2u);
  EXPECT_TRUE(log.Contains("HandleInterstitialLoaded event received.", LogLevel::Info));
  EXPECT_TRUE(log.Contains("Tavrin INTER ad loaded", LogLevel::Error));
  sdk.interstitials[1]->LeaveApplication();
  EXPECT_TRUE(log.Contains("HandleInterstitialLeftApplication event received", LogLevel::Info));
}

TEST_F(AdmobTest, StartRequestsSwitchedOnKindsInOrder) {
  AdmobManager* ads = Make(true, true, true);
  Step();
  // Comparing the whole list fixes the order (interstitial, banner, video) as well as the number
  // of calls, including the video request appearing twice. The video has no create call, unlike
  // the other two kinds.
  EXPECT_EQ(sdk.calls,
            (std::vector<std::string>{"Initialize app-1", "CreateInterstitial inter-1",
                                      "LoadInterstitial inter-1", "CreateBanner banner-1",
                                      "LoadBanner banner-1", "LoadRewardBasedVideo video-1",
                                      "LoadRewardBasedVideo video-1"}));
  ASSERT_EQ(sdk.banners.size(), 1u);
  EXPECT_EQ(sdk.banners[0]->size(), AdSize::SmartBanner);
  EXPECT_EQ(sdk.banners[0]->position(), AdPosition::Bottom);

  // A loaded banner shows itself.
  sdk.banners[0]->FinishLoad();
  EXPECT_TRUE(sdk.banners[0]->IsVisible());
  EXPECT_TRUE(log.Contains("Tavrin Banner ad loaded", LogLevel::Error));
  // Hiding and showing act on the banner already loaded, so it is visible again without a new
  // request.
  ads->hideBannerAd();
  EXPECT_FALSE(sdk.banners[0]->IsVisible());
  ads->showBannerAd();
  EXPECT_TRUE(sdk.banners[0]->IsVisible());
  sdk.banners[0]->FailLoad("timeout");
  EXPECT_TRUE(
      log.Contains("HandleFailedToReceiveAd event received with message: timeout", LogLevel::Info));
  EXPECT_TRUE(log.Contains("Tavrin Banner ad FAILED to load", LogLevel::Error));
}

TEST_F(AdmobTest, RewardedVideoShowsWhenLoadedAndReloadsAfterClose) {
  AdmobManager* ads = Make(false, false, true);
  Step();
  // Drops the requests made at start, so the one below can only come from the show call.
  sdk.calls.clear();
  ads->ShowRewardBasedVideo();
  EXPECT_EQ(sdk.calls, (std::vector<std::string>{"LoadRewardBasedVideo video-1"}));
  EXPECT_TRUE(log.Contains("Reward based video ad is not ready yet.", LogLevel::Info));

  // The same video object serves loading, showing and the load after closing, so this handle stays
  // valid for the whole test.
  auto video = sdk.RewardBasedVideo();
  video->FinishLoad();
  EXPECT_TRUE(ads->IsAdmobRewardedVideoLoaded());
  log.Clear();
  sdk.calls.clear();
  ads->ShowRewardBasedVideo();
  video->Start();
  // The reward leaves no trace in the log: the expected lines go straight from started to closed.
  video->Reward({"coins", 5});
  video->Close();
  EXPECT_EQ(sdk.calls, (std::vector<std::string>{"ShowRewardBasedVideo video-1",
                                                 "LoadRewardBasedVideo video-1"}));
  EXPECT_EQ(Lines(), (std::vector<std::string>{"HandleRewardBasedVideoOpened event received",
                                               "HandleRewardBasedVideoStarted event received",
                                               "HandleRewardBasedVideoClosed event received"}));
}

TEST_F(AdmobTest, SecondManagerRemovesOnlyItselfAndKeepsTheSdk) {
  AdmobManager* first = Make(true, false, false);
  Step();
  AdmobManager* second = Make(true, false, false, "Ads again");
  // The owner is fetched while the second component still exists, because the raw pointer must not
  // be used after the steps below. The Ref can still be tested then, as it turns false when its
  // target is destroyed.
  GameObject* secondObject = second->gameObject();
  Ref<AdmobManager> secondRef(second);
  Step(2);
  EXPECT_FALSE(secondRef);
  // Only the component goes and its GameObject stays, so other components on that object would be
  // kept.
  EXPECT_EQ(secondObject->GetComponent<AdmobManager>(), nullptr);
  EXPECT_EQ(AdmobManager::instance.get(), first);
  EXPECT_EQ(sdk.Count("Initialize app-1"), 1);
  EXPECT_EQ(sdk.interstitials.size(), 1u);
}

TEST_F(AdmobTest, DelayedShowSurvivesASceneLoad) {
  AdmobManager* ads = Make(true, false, false);
  Step();
  sdk.interstitials[0]->FinishLoad();
  // This show waits before it acts. It has not happened after 1.0 s but has after one more frame
  // and 0.6 s, so the delay ends somewhere between 1.0 s and a little over 1.6 s, and the scene
  // load in between must not cancel it.
  ads->ShowInterstitial();
  StepSeconds(1.0);
  EXPECT_EQ(sdk.Count("ShowInterstitial inter-1"), 0);
  SceneManager::SetBuildList({"scenes/sample.json"});
  SceneManager::LoadScene(0);
  Step();
  ASSERT_TRUE(AdmobManager::instance);
  StepSeconds(0.6);
  EXPECT_EQ(sdk.Count("ShowInterstitial inter-1"), 1);
  EXPECT_TRUE(log.Contains("call inter ", LogLevel::Info));
}

TEST_F(AdmobTest, GiveInterstitialSwallowsFailures) {
  EXPECT_NO_THROW(AdmobManager::GiveInterstitial());  // no instance
  // With a manager present but nothing loaded, the static call ends in a load request, not a show.
  Make(false, false, false);
  Step();
  AdmobManager::GiveInterstitial();
  EXPECT_EQ(sdk.Count("LoadInterstitial inter-1"), 1);
}

// The local SDK, as the game runs it without a scripted one.
class AdmobLocalSdkTest : public EngineTest {
 protected:
  // The headless flag and the back end are global, so they are put back for the next test. The
  // back end is also a fixture member and must be unhooked before it is destroyed.
  void TearDown() override {
    Application::isHeadless = false;
    Engine::SetBackend(nullptr);
    EngineTest::TearDown();
  }
  Backend screen;  // a back end that draws nothing, standing for a window
};

TEST_F(AdmobLocalSdkTest, HeadlessAdvertLoadsAfterADelayShowsAndCloses) {
  // With no SDK set, the manager gets the local one, which needs no app id here.
  AdSdk::Set(nullptr);
  Application::isHeadless = true;
  GameObject* go = GameObject::Create("Ads");
  auto* ads = go->AddComponent<AdmobManager>();
  ads->AndroidInterstitial = "inter-local";
  Step();
  // Requested while nothing is loaded: the call returns at once and the game goes on.
  ads->ShowAdmobInterstitialDelay();
  EXPECT_FALSE(ads->IsAdmobInterstitialLoaded());
  // The load takes about a second: not ready after 0.9 s, ready after 0.9 + 0.2 = 1.1 s.
  StepSeconds(0.9);
  EXPECT_FALSE(ads->IsAdmobInterstitialLoaded());
  StepSeconds(0.2);
  EXPECT_TRUE(ads->IsAdmobInterstitialLoaded());
  // Keeps a handle on the advert about to be shown, because the manager swaps its own field for a
  // new advert on close.
  auto shown = ads->interstitial;
  ads->ShowAdmobInterstitialDelay();
  EXPECT_TRUE(shown->IsShowing());
  // Without a screen a showing lasts a single frame, so a headless game is never held up by it.
  Step();
  EXPECT_FALSE(shown->IsShowing());
  EXPECT_TRUE(log.Contains("HandleInterstitialClosed event received", LogLevel::Info));
  EXPECT_NE(ads->interstitial, shown);  // the next one is on its way
  StepSeconds(1.1);
  EXPECT_TRUE(ads->IsAdmobInterstitialLoaded());
  EXPECT_EQ(GameObject::Find("Advert"), nullptr) << "no placeholder without a screen";
}

TEST_F(AdmobLocalSdkTest, PlaceholderClosesOnAKeyOrAfterItsTime) {
  // A back end makes the SDK treat the game as having a screen, which brings up the placeholder
  // object.
  Engine::SetBackend(&screen);
  LocalAdSdk local;
  local.loadDelay = 0.5f;
  local.showDuration = 3.0f;
  auto ad = local.CreateInterstitial("inter-x");
  std::vector<std::string> events;
  ad->onAdLoaded.Subscribe([&] { events.push_back("loaded"); });
  ad->onAdOpening.Subscribe([&] { events.push_back("opening"); });
  ad->onAdClosed.Subscribe([&] { events.push_back("closed"); });
  ad->LoadAd({});
  ad->LoadAd({});  // joins the load in flight
  StepSeconds(0.6);
  ASSERT_TRUE(ad->IsLoaded());
  ad->Show();
  EXPECT_NE(GameObject::Find("Advert"), nullptr);
  int now = Time::frameCount;
  // The press lands exactly 30 frames on: after 29 steps the advert is still showing, and the 30th
  // closes it.
  script.PressAt(now + 30, KeyCode::Space);
  Step(29);
  EXPECT_TRUE(ad->IsShowing());
  Step();
  EXPECT_FALSE(ad->IsShowing());
  Step();
  EXPECT_EQ(GameObject::Find("Advert"), nullptr);
  // Two LoadAd calls gave one loaded event, which confirms that the second joined the first.
  EXPECT_EQ(events, (std::vector<std::string>{"loaded", "opening", "closed"}));
  // Showing uses the load up, so the same object needs another LoadAd before it can be shown
  // again.
  EXPECT_FALSE(ad->IsLoaded());

  // Without a press it closes after its time; a failing network reports its message.
  ad->LoadAd({});
  StepSeconds(0.6);
  ad->Show();
  // 2.9 s is just short of the 3.0 s duration, and the further 0.2 s passes it.
  StepSeconds(2.9);
  EXPECT_TRUE(ad->IsShowing());
  StepSeconds(0.2);
  EXPECT_FALSE(ad->IsShowing());
  local.failLoads = true;
  std::string failure;
  ad->onAdFailedToLoad.Subscribe([&](const std::string& m) { failure = m; });
  ad->LoadAd({});
  StepSeconds(0.6);
  EXPECT_EQ(failure, "No fill");
  EXPECT_FALSE(ad->IsLoaded());
}

TEST_F(AdmobLocalSdkTest, DroppedAdvertRaisesNothing) {
  LocalAdSdk local;
  int loaded = 0;
  {
    // The only handle goes out of scope with the load still pending. The counter lives outside the
    // block, so a late event would be counted.
    auto ad = local.CreateInterstitial("dropped");
    ad->onAdLoaded.Subscribe([&] { ++loaded; });
    ad->LoadAd({});
  }
  StepSeconds(1.5);
  EXPECT_EQ(loaded, 0);
}
