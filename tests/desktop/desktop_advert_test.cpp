// The local advert SDK's placeholder on a screen: drawn over the game with its countdown, it
// takes every press while it shows, and the game's controls work again once it has gone.
#ifdef CRICKET_HAVE_SDL
#include <string>

#include "desktop_fixture.h"
#include "framework/util/utility_extensions.h"
#include "game/match/language_choice.h"
#include "picture_checks.h"
#include "platform/backend/sdl/offscreen_renderer.h"
#include "platform/services/local_ad_sdk.h"

namespace {

class DesktopAdvertTest : public DesktopMatchTest {
 protected:
  void SetUp() override {
    DesktopMatchTest::SetUp();
    Engine::SetBackend(&backend);
    local.loadDelay = 0.1f;
    local.showDuration = 3.0f;
  }
  void TearDown() override {
    Engine::SetBackend(nullptr);
    DesktopMatchTest::TearDown();
  }
  // An interstitial of the local SDK, loaded and shown now.
  std::shared_ptr<InterstitialAd> ShowAdvert() {
    auto ad = local.CreateInterstitial("inter-desktop");
    ad->LoadAd({});
    StepSeconds(0.2);
    EXPECT_TRUE(ad->IsLoaded());
    ad->Show();
    return ad;
  }
  Bitmap CaptureFrame() {
    backend.captureNextFrame = true;
    Step();
    return backend.capture;
  }

  OffscreenBackend backend{1280, 720};
  LocalAdSdk local;
};

TEST_F(DesktopAdvertTest, PlaceholderCoversTheGameWithItsCountdown) {
  auto ad = ShowAdvert();
  ASSERT_TRUE(ad->IsShowing());
  GameObject* overlay = GameObject::Find("Advert");
  ASSERT_NE(overlay, nullptr);
  Bitmap img = CaptureFrame();
  ASSERT_EQ(img.width, 1280);
  std::vector<TextOnScreen> texts = TextsUnder(overlay);
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0].text, "Advertisement");
  EXPECT_EQ(texts[1].text, "closes in 3 s \u2014 press any key");
  ExpectTextsDrawn(img, texts);
  // The dark backdrop covers the menu everywhere outside the words.
  Rect corners[] = {Rect(0, 0, 40, 40), Rect(1240, 680, 40, 40), Rect(0, 680, 40, 40)};
  for (const Rect& r : corners)
    EXPECT_EQ(PixelsLike(img, r, Color(0.05f, 0.05f, 0.1f, 1), 24), 1600) << r.x << "," << r.y;

  // The countdown follows the time left, and the advert closes by itself at the end.
  StepSeconds(1.1);
  EXPECT_EQ(TextsUnder(overlay).at(1).text, "closes in 2 s \u2014 press any key");
  StepSeconds(1.5);
  EXPECT_TRUE(ad->IsShowing());
  StepSeconds(0.5);
  EXPECT_FALSE(ad->IsShowing());
  Step();
  EXPECT_EQ(GameObject::Find("Advert"), nullptr);
}

TEST_F(DesktopAdvertTest, PlaceholderSpeaksTheLanguageChosenOnTheMenu) {
  const struct {
    SystemLanguage language;
    const char* title;
    const char* countdown;
  } cases[] = {
      {SystemLanguage::Spanish, "Publicidad", "se cierra en 3 s \u2014 pulsa una tecla"},
      {SystemLanguage::French, "Publicit\u00e9", "se ferme dans 3 s \u2014 appuie sur une touche"},
      {SystemLanguage::English, "Advertisement", "closes in 3 s \u2014 press any key"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title);
    GameObject::Find("LanguageButton")
        ->GetComponent<LanguageChoice>()
        ->ChooseLanguage(static_cast<int>(c.language));
    auto ad = ShowAdvert();
    GameObject* overlay = GameObject::Find("Advert");
    ASSERT_NE(overlay, nullptr);
    std::vector<TextOnScreen> texts = TextsUnder(overlay);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].text, c.title);
    EXPECT_EQ(texts[1].text, c.countdown);
    ExpectTextsDrawn(CaptureFrame(), texts);
    StepSeconds(3.5);
    ASSERT_FALSE(ad->IsShowing());
    Step();
  }
}
TEST_F(DesktopAdvertTest, NothingBeneathTheAdvertShowsThrough) {
  // The same advert over the menu, the pause screen and the loss screen: if it covers what is
  // beneath it, the three pictures are the same to the last pixel.
  auto ad = ShowAdvert();
  ASSERT_TRUE(ad->IsShowing());
  Bitmap overMenu = CaptureFrame();
  for (const char* screen : {"PauseScreen", "Loss"}) {
    SCOPED_TRACE(screen);
    GameObject* canvas = GameObject::Find("Canvas");
    ASSERT_NE(canvas, nullptr);
    Transform* found = UtilityExtensions::DescendantByName(canvas->transform(), screen);
    ASSERT_NE(found, nullptr);
    GameObject* beneath = found->gameObject();
    beneath->SetActive(true);
    Bitmap img = CaptureFrame();
    beneath->SetActive(false);
    ASSERT_TRUE(ad->IsShowing());
    ASSERT_EQ(img.rgba.size(), overMenu.rgba.size());
    size_t differing = 0;
    for (size_t i = 0; i < img.rgba.size(); ++i) differing += img.rgba[i] != overMenu.rgba[i];
    EXPECT_EQ(differing, 0u) << "the screen beneath shows through the advert";
  }
}

TEST_F(DesktopAdvertTest, PressesGoToTheAdvertNotToTheGame) {
  ASSERT_TRUE(ClickQuickMatch());
  ASSERT_TRUE(PlayUntil([&] { return BallInFlight(); }));
  ASSERT_FALSE(gm->Swung());
  log.Clear();
  // A click on a swing button under the advert reaches nothing; the key that closes the
  // advert does not swing either.
  auto ad = ShowAdvert();
  ClickButton("SwingLeft");
  EXPECT_FALSE(gm->Swung()) << "the click went through the advert";
  EXPECT_FALSE(ad->IsShowing()) << "a press closes the advert";
  ad = ShowAdvert();
  script.PressAt(Time::frameCount + 1, KeyCode::LeftArrow);
  Step(2);
  EXPECT_FALSE(ad->IsShowing());
  EXPECT_FALSE(gm->Swung()) << "the closing key swung the bat";
  EXPECT_EQ(Swings(gm->swingLeftAnimation), 0);
  Step();
  EXPECT_EQ(GameObject::Find("Advert"), nullptr);

  // With the advert gone the same key swings.
  if (!BallInFlight()) {
    ASSERT_TRUE(PlayUntil([&] { return BallInFlight(); }));
  }
  script.PressAt(Time::frameCount + 1, KeyCode::LeftArrow);
  Step(2);
  EXPECT_TRUE(gm->Swung());
  EXPECT_EQ(Swings(gm->swingLeftAnimation), 1);
}

}  // namespace
#endif
