// The match scene's screens at the window sizes players use: a landscape window, a phone held
// upright and a small window. Words stay readable (14 px or more after best fit), inside their
// boxes and clear of each other; the fielders stay in view; the pause button stays on top of
// the batting card, and a press on it only pauses. On a screen twice as large (high-DPI) the
// whole interface, words included, is drawn twice as large.
#ifdef CRICKET_HAVE_SDL
#include <algorithm>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "desktop_fixture.h"
#include "framework/core/game_menu_item.h"
#include "framework/core/translator.h"
#include "framework/render/shadow_text_mesh.h"
#include "framework/util/utility_extensions.h"
#include "game/match/batter_panel.h"
#include "game/match/chase_label.h"
#include "game/match/game_menu_keys.h"
#include "game/match/language_choice.h"
#include "game/match/match_summary.h"
#include "game/teams/team_data.h"
#include "picture_checks.h"
#include "platform/backend/sdl/offscreen_renderer.h"
#include "platform/render/camera.h"
#include "platform/render/frame_drawer.h"
#include "platform/render/render_list.h"
#include "platform/render/text_mesh.h"
#include "platform/scene/resources.h"
#include "platform/scene/text_asset.h"
#include "platform/ui/button.h"
#include "platform/ui/graphic.h"

namespace {

struct WindowSize {
  int w, h;
  const char* name;
};
const WindowSize kSizes[] = {
    {1280, 720, "wide"}, {720, 1280, "portrait"}, {800, 450, "small"}, {800, 600, "4:3"}};

constexpr int kSmallestText = 14;

/// A text as the renderer lays it out: the box its lines cover (origin bottom left).
struct DrawnText {
  const Component* source = nullptr;
  std::string text;
  Rect rect;  ///< the box it was given
  Rect ink;   ///< the box its lines cover
  int size = 0;
};

std::string PathOf(const Component* c) {
  std::string path = c->gameObject()->name;
  for (Transform* t = c->transform()->parent(); t; t = t->parent())
    path = t->gameObject()->name + "/" + path;
  return path;
}

bool Related(const Component* a, const Component* b) {
  return UtilityExtensions::IsChildOf(a, b->gameObject()) ||
         UtilityExtensions::IsChildOf(b, a->gameObject());
}

bool Overlap(const Rect& a, const Rect& b, float slack = 1) {
  return a.x + slack < b.xMax() && b.x + slack < a.xMax() && a.y + slack < b.yMax() &&
         b.y + slack < a.yMax();
}

// Scoreboard texts that read as one: a figure and the slash between its parts or its strike mark,
// and a label and its value, which need no more than a thin space between them.
const char* const kOneFigure[][2] = {
    {"Runs", "Slash"}, {"Slash", "Wickets"}, {"CurrentBatterScore", "StrikeMark"}};
const char* const kLabelled[][2] = {
    {"OversLabel", "Overs"},         {"RunRateLabel", "RunRate"},
    {"TargetLabel", "Target"},       {"CurrentBatterScore", "StrikeMark"},
    {"VsLabel", "OpposingTeamName"}, {"VsShortLabel", "OpposingTeamShort"},
    {"BowlingLabel", "Bowler"}};

template <size_t N>
bool Paired(const char* const (&pairs)[N][2], const std::string& a, const std::string& b) {
  for (const auto& p : pairs)
    if ((a == p[0] && b == p[1]) || (a == p[1] && b == p[0])) return true;
  return false;
}

float Gap(const DrawnText& a, const DrawnText& b) {
  return std::max(a.ink.x - b.ink.xMax(), b.ink.x - a.ink.xMax());
}

bool OnOneLine(const DrawnText& a, const DrawnText& b) {
  const float slack = 1;
  return a.ink.y + slack < b.ink.yMax() && b.ink.y + slack < a.ink.yMax();
}

/// Columns of one batting card row stand under their heads: a thin space keeps them apart.
bool ColumnsTooClose(const DrawnText& a, const DrawnText& b) {
  return OnOneLine(a, b) && Gap(a, b) < 0.15f * static_cast<float>(std::min(a.size, b.size));
}

/// Two scoreboard texts on one line that stand closer than their kind allows: about a space
/// between unrelated ones, a thin space between a label and its value.
bool TooClose(const DrawnText& a, const DrawnText& b) {
  if (!OnOneLine(a, b)) return false;
  const std::string &na = a.source->gameObject()->name, &nb = b.source->gameObject()->name;
  if (Paired(kOneFigure, na, nb)) return false;
  float gap = Gap(a, b);
  if (Paired(kLabelled, na, nb)) return gap < 0.15f * static_cast<float>(std::min(a.size, b.size));
  return gap < 0.3f * static_cast<float>(std::max(a.size, b.size));
}

std::string Describe(const Rect& r) {
  return std::to_string(static_cast<int>(r.x)) + "," + std::to_string(static_cast<int>(r.y)) + " " +
         std::to_string(static_cast<int>(r.width)) + "x" +
         std::to_string(static_cast<int>(r.height));
}

class DesktopLayoutTest : public DesktopMatchTest {
 protected:
  void Resize(const WindowSize& s) {
    Screen::SetSize(s.w, s.h);
    Step(2);  // the root notices the new size in the next frame
  }
  // DESKTOP_DUMP=<dir> keeps the pictures for a person to look at.
  void Dump(const std::string& name) {
    if (const char* dir = std::getenv("DESKTOP_DUMP"))
      ImageCodec::SavePng(std::string(dir) + "/" + name + ".png", renderer.Capture());
  }
  std::vector<DrawnText> LaidOutTexts() {
    RenderList list = RenderList::Build();
    std::vector<DrawnText> out;
    // The interface's texts, and the texts standing in the field (the menu's).
    std::vector<const DrawItem*> items;
    for (const CameraPass& pass : list.cameras)
      for (const DrawItem& item : pass.items) items.push_back(&item);
    for (const DrawItem& item : list.ui) items.push_back(&item);
    for (const DrawItem* drawn : items) {
      const DrawItem& item = *drawn;
      if (!item.isText) continue;
      TextLayout layout = FrameDrawer::LayoutText(renderer.device(), item.text, list.screenHeight);
      if (layout.lines.empty()) continue;
      float x0 = 1e9f, x1 = -1e9f, top = 1e9f, bottom = -1e9f;
      for (const TextLine& l : layout.lines) {
        x0 = std::min(x0, l.x), x1 = std::max(x1, l.x + static_cast<float>(l.width));
        top = std::min(top, l.y), bottom = std::max(bottom, l.y + layout.lineHeight);
      }
      float h = static_cast<float>(list.screenHeight);
      auto* source = dynamic_cast<const Component*>(item.source);
      Rect ink = Rect::MinMaxRect(x0, h - bottom, x1, h - top);
      // A text in the field has no box of its own: a menu item's label keeps to the item's
      // face, any other text to what it covers.
      Rect box = item.text.rect;
      if (dynamic_cast<const TextMesh*>(source)) {
        const GameMenuItem* owner = source->GetComponentInParent<GameMenuItem>();
        box = owner ? GameMenuKeys::ScreenRectOf(owner) : ink;
      }
      out.push_back({source, item.text.text, box, ink, layout.fontSize});
    }
    return out;
  }
  /// Every text is readable, inside its box and on the screen, and no two overlap.
  void ExpectReadableAndApart(const WindowSize& s) {
    std::vector<DrawnText> texts = LaidOutTexts();
    ASSERT_FALSE(texts.empty());
    for (const DrawnText& t : texts) {
      SCOPED_TRACE((t.source ? PathOf(t.source) : std::string("?")) + " \"" + t.text + "\"");
      EXPECT_GE(t.size, kSmallestText);
      // A line wider than its box runs into its neighbours.
      EXPECT_LE(t.ink.width, t.rect.width + 1) << "box " << Describe(t.rect);
      EXPECT_TRUE(InsideScreen(t.ink, s.w, s.h)) << Describe(t.ink);
    }
    GameObject* board = gm->uiInfo.ingameScoreboardEnable.get();
    for (size_t i = 0; i < texts.size(); ++i)
      for (size_t j = i + 1; j < texts.size(); ++j) {
        const DrawnText &a = texts[i], &b = texts[j];
        if (!a.source || !b.source || Related(a.source, b.source)) continue;
        std::string pair = PathOf(a.source) + " \"" + a.text + "\" " + Describe(a.ink) + " and " +
                           PathOf(b.source) + " \"" + b.text + "\" " + Describe(b.ink);
        EXPECT_FALSE(Overlap(a.ink, b.ink)) << pair;
        bool onBoard = board && UtilityExtensions::IsChildOf(a.source, board) &&
                       UtilityExtensions::IsChildOf(b.source, board);
        EXPECT_FALSE(onBoard && TooClose(a, b)) << "too close: " << pair;
        const BatterPanel* row = a.source->GetComponentInParent<BatterPanel>();
        const Transform* heads = a.source->transform()->parent();
        bool oneRow = (row && row == b.source->GetComponentInParent<BatterPanel>()) ||
                      (heads && heads->gameObject()->name == "Heads" &&
                       heads == b.source->transform()->parent());
        EXPECT_FALSE(oneRow && ColumnsTooClose(a, b)) << "columns too close: " << pair;
      }
    // Words drawn over the scoreboard's edge or into it from outside cover what it shows.
    if (board && board->activeInHierarchy()) {
      Rect r = board->GetComponent<Graphic>()->ScreenRect();
      for (const DrawnText& t : texts) {
        if (!t.source || UtilityExtensions::IsChildOf(t.source, board)) continue;
        EXPECT_FALSE(Overlap(t.ink, r))
            << PathOf(t.source) << " \"" << t.text << "\" " << Describe(t.ink)
            << " over the scoreboard " << Describe(r);
      }
    }
  }
  /// Of `candidates`, the one `t` draws widest at its largest size.
  std::string Widest(const Text* t, const std::vector<std::string>& candidates) {
    RenderList list = RenderList::Build();
    for (const DrawItem& item : list.ui) {
      if (!item.isText || item.source != t) continue;
      TextItem probe = item.text;
      // Unbounded, so that a box not laid out yet clips nothing.
      probe.bestFit = false, probe.wrap = false, probe.clipVertical = false;
      probe.fontSize = probe.maxSize;
      probe.rect.width = probe.rect.height = 1e5f;
      std::string widest;
      int most = -1;
      for (const std::string& c : candidates) {
        probe.text = c;
        TextLayout layout = FrameDrawer::LayoutText(renderer.device(), probe, list.screenHeight);
        int w = layout.lines.empty() ? 0 : layout.lines[0].width;
        if (w > most) most = w, widest = c;
      }
      EXPECT_GT(most, 0) << "nothing measured: " << PathOf(t);
      return widest;
    }
    ADD_FAILURE() << "not drawn: " << PathOf(t);
    return "";
  }
  /// The active button that shows (or hides) the pause screen; empty when none is active.
  Rect PauseScreenButton(bool shows) {
    for (Button* b : GameObject::Find("Canvas")->GetComponentsInChildren<Button>())
      for (const Button::Call& c : b->onClick)
        if (c.method == "SetActive" && c.boolArgument == shows && c.target &&
            c.target->name == "PauseScreen" && b->gameObject()->activeInHierarchy())
          return b->gameObject()->GetComponent<Graphic>()->ScreenRect();
    return Rect();
  }
  Rect PauseButtonRect() { return PauseScreenButton(true); }
  void ClickCentre(const Rect& r) { ClickAt(Vector2(r.x + r.width / 2, r.y + r.height / 2)); }
  Rect CardRect() {
    GameObject* card = gm->uiInfo.batOrderDisplayControl.get();
    return card ? card->GetComponent<Graphic>()->ScreenRect() : Rect();
  }

  OffscreenRenderer renderer{1280, 720};
};

TEST_F(DesktopLayoutTest, MenuIsReadableAtEverySize) {
  for (const WindowSize& s : kSizes) {
    SCOPED_TRACE(s.name);
    Resize(s);
    Dump(std::string("menu-") + s.name);
    ExpectReadableAndApart(s);
  }
}

// A team list the game refuses: the reason stands on the menu in place of the modes, wrapped to
// its place, and reads as well as the rest at every size.
TEST_F(DesktopLayoutTest, TheReasonForARefusedTeamListIsReadableAtEverySize) {
  TextAsset* teams = Resources::Load<TextAsset>("teams/teams.txt");
  ASSERT_NE(teams, nullptr);
  teams->text = "#One/ONE\nSkill-lots\n" + teams->text;  // line 2 cannot be read
  ASSERT_TRUE(SceneManager::LoadSceneNow("match"));
  gm = GameManager::single.get();
  Step(2);
  TextMesh* reason = gm->uiInfo.problemText.get();
  ASSERT_TRUE(reason && reason->gameObject()->activeInHierarchy());
  EXPECT_NE(reason->text.find('\n'), std::string::npos) << "not wrapped: " << reason->text;
  for (const WindowSize& s : kSizes) {
    SCOPED_TRACE(s.name);
    Resize(s);
    Dump(std::string("refused-") + s.name);
    ExpectReadableAndApart(s);
  }
}

TEST_F(DesktopLayoutTest, BattingCardIsReadableAndClearOfThePauseButtonAtEverySize) {
  ASSERT_TRUE(ClickQuickMatch());
  ASSERT_TRUE(PlayUntil([&] { return CardShown(); }));
  for (const WindowSize& s : kSizes) {
    SCOPED_TRACE(s.name);
    Resize(s);
    ASSERT_TRUE(CardShown());
    Dump(std::string("card-") + s.name);
    ExpectReadableAndApart(s);
    Rect pause = PauseButtonRect(), card = CardRect();
    ASSERT_GT(pause.width, 0) << "no pause button with the card";
    EXPECT_TRUE(InsideScreen(pause, s.w, s.h)) << Describe(pause);
    EXPECT_FALSE(Overlap(pause, card, 0))
        << "pause " << Describe(pause) << " card " << Describe(card);
  }
}

TEST_F(DesktopLayoutTest, PlayIsReadableWithEveryFielderInViewAtEverySize) {
  ASSERT_TRUE(ClickQuickMatch());
  ASSERT_TRUE(PlayUntil([&] { return BallInFlight(); }));
  for (const WindowSize& s : kSizes) {
    SCOPED_TRACE(s.name);
    Resize(s);
    ASSERT_TRUE(BallInFlight());
    Dump(std::string("play-") + s.name);
    ExpectReadableAndApart(s);
    // The field goes on to the bottom of the window: no band of the camera's plain clear colour.
    Bitmap img = renderer.Capture();
    Rect bottom(0, 0, static_cast<float>(s.w), 0.15f * static_cast<float>(s.h));
    EXPECT_LT(PixelsLike(img, bottom, Camera::main()->backgroundColor, 2),
              bottom.width * bottom.height / 20);
    for (const Ref<AnimatedSprite>* f : {&gm->fieldFarLeft, &gm->fieldLeft, &gm->fieldRight,
                                         &gm->fieldFarRight, &gm->batter, &gm->pitcher}) {
      Rect r = FigureScreenRect(f->get());
      SCOPED_TRACE((*f)->gameObject()->name);
      EXPECT_TRUE(InsideScreen(r, s.w, s.h)) << Describe(r);
      // Nothing of the interface stands over a figure.
      for (const DrawnText& t : LaidOutTexts())
        EXPECT_FALSE(Overlap(t.ink, r)) << "\"" << t.text << "\" over " << Describe(r);
    }
  }
}

// The names of this picture are not the widest of the team list: every text gets the widest it
// can be given, and the runs of a hit show over the field as they do after a boundary.
TEST_F(DesktopLayoutTest, ScoreboardWithTheWidestNamesIsReadableAtEverySize) {
  ASSERT_TRUE(ClickQuickMatch());
  ASSERT_TRUE(PlayUntil([&] { return BallInFlight(); }));
  Time::timeScale = 0;  // the match stands still while its texts are replaced
  std::vector<std::string> teams, shorts, players;
  for (const Team& t : TeamData::single->teams) {
    teams.push_back(t.name), shorts.push_back(t.shortName);
    for (const Player& p : t.players) players.push_back(p.name);
  }
  GameManager::UIInfo& ui = gm->uiInfo;
  auto fill = [&](const Ref<Text>& t, const std::vector<std::string>& candidates) {
    ASSERT_TRUE(t);
    if (t->text.empty()) t->text = candidates[0];  // an empty text is not drawn, so not measured
    t->text = Widest(t.get(), candidates);
  };
  fill(ui.teamName, teams);
  fill(ui.opposingTeamName, teams);
  fill(ui.teamShorthandName, shorts);
  fill(ui.opposingTeamShorthandName, shorts);
  fill(ui.currentBatter, players);
  fill(ui.otherBatter, players);
  fill(ui.bowler, players);
  // The most a four-over innings can reach.
  fill(ui.currentRuns, {"144", "888"});
  fill(ui.requiredRuns, {"145", "888"});
  fill(ui.numberOut, {"10"});
  fill(ui.overStatus, {"3.5", "8.8"});
  fill(ui.runRate, {"6.0", "5.8"});
  for (const Ref<Text>& b : ui.runsPerBowl) fill(b, {"0", "1", "2", "3", "4", "6"});
  for (const Ref<ShadowTextMesh>* s : {&ui.currentBatterScore, &ui.otherBatterScore}) {
    ASSERT_TRUE(*s);
    Text* t = (*s)->gameObject()->GetComponent<Text>();
    ASSERT_NE(t, nullptr);
    t->text = Widest(t, {"144", "88"});
  }
  ASSERT_TRUE(ui.scoreThisHit);
  ui.scoreThisHit->gameObject()->SetActive(true);
  fill(ui.scoreThisHit, {"0", "1", "2", "3", "4", "6"});
  for (const WindowSize& s : kSizes) {
    SCOPED_TRACE(s.name);
    Resize(s);
    Dump(std::string("widest-") + s.name);
    ExpectReadableAndApart(s);
  }
  // A wicket shows in the same place.
  ui.scoreThisHit->gameObject()->SetActive(false);
  ASSERT_TRUE(ui.enableToShowOut);
  ui.enableToShowOut->SetActive(true);
  for (const WindowSize& s : kSizes) {
    SCOPED_TRACE(std::string("out ") + s.name);
    Resize(s);
    Dump(std::string("widest-out-") + s.name);
    ExpectReadableAndApart(s);
  }
  // The batting card after the wicket, its first row as wide as its words can be.
  ui.enableToShowOut->SetActive(false);
  ASSERT_TRUE(ui.batOrderDisplayControl);
  ui.batOrderDisplayControl->SetActive(true);
  if (ui.gameplayDisplayControl) ui.gameplayDisplayControl->SetActive(false);  // as between balls
  ASSERT_FALSE(ui.batterPanels.empty());
  BatterPanel* row = ui.batterPanels[0].get();
  ASSERT_NE(row, nullptr);
  fill(row->tName, players);
  std::vector<std::string> reasons;
  for (const std::string& p : players) reasons.push_back("Wicket hit by " + p);
  fill(row->tOutReason, reasons);
  fill(row->tRuns, {"144", "88"});
  fill(row->tBalls, {"(24)", "(88)"});
  fill(row->tSR, {"600", "588"});
  fill(row->tFours, {"24", "88"});
  fill(row->tSixes, {"24", "88"});
  fill(row->tFOW, {"144", "88"});
  for (const WindowSize& s : kSizes) {
    SCOPED_TRACE(std::string("card ") + s.name);
    Resize(s);
    Dump(std::string("widest-card-") + s.name);
    ExpectReadableAndApart(s);
  }
}

TEST_F(DesktopLayoutTest, EveryOtherScreenIsReadableAtEverySize) {
  GameObject* canvas = GameObject::Find("Canvas");
  ASSERT_NE(canvas, nullptr);
  auto find = [&](const char* name) {
    Transform* t = UtilityExtensions::DescendantByName(canvas->transform(), name);
    return t ? t->gameObject() : nullptr;
  };
  GameObject::Find("Menu")->SetActive(false);
  // The bracket's slots are empty until a tournament fills them: the longest name in each.
  std::string longest;
  for (const Team& t : TeamData::single->teams)
    if (t.name.size() > longest.size()) longest = t.name;
  for (Text* t : find("BetweenFinalsMatches")->GetComponentsInChildren<Text>(true))
    if (t->text.empty()) t->text = longest;
  for (const char* screen :
       {"BetweenPoolMatches", "BetweenFinalsMatches", "Win", "Loss", "CompleteVictory",
        "PauseScreen", "OutOverlay", "RecordScreen", "ControlsScreen"}) {
    GameObject* go = find(screen);
    ASSERT_NE(go, nullptr) << screen;
    go->SetActive(true);
    for (const WindowSize& s : kSizes) {
      SCOPED_TRACE(std::string(screen) + " " + s.name);
      Resize(s);
      Dump(std::string(screen) + "-" + s.name);
      ExpectReadableAndApart(s);
    }
    go->SetActive(false);
  }
}

// The chase's words as wide as a language makes them: the line beside the scoreboard during
// play, and the summary after the match (margin, score and best batter).
TEST_F(DesktopLayoutTest, TheChaseAndTheSummaryAreReadableInEachLanguageAtEverySize) {
  gm->oversPerGame = 1;
  ASSERT_TRUE(ClickQuickMatch());
  ASSERT_TRUE(PlayUntil([&] { return BallInFlight(); }));
  ChaseLabel* chase = GameObject::Find("ChaseTab")->GetComponent<ChaseLabel>();
  ASSERT_NE(chase, nullptr);
  std::vector<ChaseState> states;
  for (bool won : {false, true})
    for (int runs : {0, 30, 31, 32})
      for (int balls : {1, 2, 23})
        for (int wickets : {1, 10})
          states.push_back({runs, 31, balls, balls - 1, wickets, won, won});
  states.push_back({0, 144, 24, 24, 10, false, false});
  states.push_back({0, 144, 0, 0, 0, true, false});
  std::vector<std::string> teams, players;
  for (const Team& t : TeamData::single->teams) {
    teams.push_back(t.name);
    for (const Player& p : t.players) players.push_back(p.name);
  }
  const SystemLanguage languages[] = {SystemLanguage::English, SystemLanguage::Spanish,
                                      SystemLanguage::French};
  Time::timeScale = 0;
  for (SystemLanguage language : languages) {
    std::string lang = EnumInfoOf<SystemLanguage>().NameOf(static_cast<int>(language));
    SCOPED_TRACE(lang);
    Translator::SetLanguage(language);
    Step();
    std::vector<std::string> lines;
    lines.reserve(states.size());
    for (const ChaseState& c : states) lines.push_back(chase->texts.Situation(c));
    chase->text->text = Widest(chase->text.get(), lines);
    for (const WindowSize& s : kSizes) {
      SCOPED_TRACE(std::string("play ") + s.name);
      Resize(s);
      Dump("chase-" + lang + "-" + s.name);
      ExpectReadableAndApart(s);
    }
  }
  Time::timeScale = 1;
  Translator::SetLanguage(SystemLanguage::English);
  GameObject* result = nullptr;
  ASSERT_TRUE(PlayUntil([&] {
    for (const Ref<GameObject>* r : {&gm->uiInfo.enableToShowWin, &gm->uiInfo.enableToShowLoss})
      if (*r && (*r)->activeInHierarchy()) result = r->get();
    return result != nullptr;
  }));
  MatchSummary* summary = result->GetComponent<MatchSummary>();
  ASSERT_NE(summary, nullptr);
  for (SystemLanguage language : languages) {
    std::string lang = EnumInfoOf<SystemLanguage>().NameOf(static_cast<int>(language));
    SCOPED_TRACE(lang);
    Translator::SetLanguage(language);
    Step();
    std::vector<std::string> margins, scores, best;
    for (const ChaseState& c : states) margins.push_back(chase->texts.Margin(c));
    for (const std::string& t : teams)
      scores.push_back(summary->scoreText.WithArgs({t, "144", "10", "3.5", "145"}));
    for (const std::string& p : players)
      best.push_back(summary->bestBatterText.WithArgs({p, "144*", "24"}));
    summary->margin->text = Widest(summary->margin.get(), margins);
    summary->score->text = Widest(summary->score.get(), scores);
    summary->bestBatter->text = Widest(summary->bestBatter.get(), best);
    for (const WindowSize& s : kSizes) {
      SCOPED_TRACE(std::string("summary ") + s.name);
      Resize(s);
      Dump("summary-" + lang + "-" + s.name);
      ExpectReadableAndApart(s);
    }
  }
}

// Between tournament matches: the next match's line with the widest team name a language can
// give it, under the record and under the bracket.
TEST_F(DesktopLayoutTest, TheNextMatchIsReadableInEachLanguageAtEverySize) {
  GameObject::Find("Menu")->SetActive(false);
  gm->SetTournamentMode(true);
  gm->StartGame();
  GameManager::UIInfo& ui = gm->uiInfo;
  ASSERT_TRUE(PlayUntil([&] { return ui.betweenPoolMatchesEnable->activeInHierarchy(); }));
  std::string longest;
  for (const Team& t : TeamData::single->teams)
    if (t.name.size() > longest.size()) longest = t.name;
  for (GameObject* screen :
       {ui.betweenPoolMatchesEnable.get(), ui.betweenFinalsMatchesEnable.get()}) {
    ui.betweenPoolMatchesEnable->SetActive(false);
    screen->SetActive(true);
    // The bracket's slots hold names once drawn: the longest in each.
    for (Text* t : screen->GetComponentsInChildren<Text>(true))
      if (t->text.empty() && !t->GetComponent<NextMatchLabel>()) t->text = longest;
    NextMatchLabel* next = screen->GetComponentInChildren<NextMatchLabel>();
    ASSERT_NE(next, nullptr);
    for (SystemLanguage language :
         {SystemLanguage::English, SystemLanguage::Spanish, SystemLanguage::French}) {
      std::string lang = EnumInfoOf<SystemLanguage>().NameOf(static_cast<int>(language));
      SCOPED_TRACE(screen->name + " " + lang);
      Translator::SetLanguage(language);
      Step();
      std::vector<std::string> lines;
      for (const Team& t : TeamData::single->teams)
        lines.push_back(next->text.WithArgs({t.name, "53"}));
      Text* line = next->GetComponent<Text>();
      line->text = Widest(line, lines);
      for (const WindowSize& s : kSizes) {
        SCOPED_TRACE(s.name);
        Resize(s);
        Dump("next-" + screen->name + "-" + lang + "-" + s.name);
        ExpectReadableAndApart(s);
      }
    }
    screen->SetActive(false);
  }
}

// Each language's words in the boxes laid out for them: the menu, the batting card with the
// widest out reason the language gives, play, and every other screen.
TEST_F(DesktopLayoutTest, EveryScreenIsReadableInEachLanguageAtEverySize) {
  for (SystemLanguage language :
       {SystemLanguage::English, SystemLanguage::Spanish, SystemLanguage::French}) {
    std::string lang = EnumInfoOf<SystemLanguage>().NameOf(static_cast<int>(language));
    SCOPED_TRACE(lang);
    ASSERT_TRUE(SceneManager::LoadSceneNow("match"));
    gm = GameManager::single.get();
    Step();
    GameObject::Find("LanguageButton")
        ->GetComponent<LanguageChoice>()
        ->ChooseLanguage(static_cast<int>(language));
    ASSERT_EQ(Translator::Language(), language);
    for (const WindowSize& s : kSizes) {
      SCOPED_TRACE(std::string("menu ") + s.name);
      Resize(s);
      Dump("menu-" + lang + "-" + s.name);
      ExpectReadableAndApart(s);
    }
    GameObject* canvas = GameObject::Find("Canvas");
    GameObject* menu = GameObject::Find("Menu");
    menu->SetActive(false);
    for (const char* screen :
         {"BetweenPoolMatches", "BetweenFinalsMatches", "Win", "Loss", "CompleteVictory",
          "PauseScreen", "OutOverlay", "RecordScreen", "TeamNameScreen", "ControlsScreen"}) {
      Transform* t = UtilityExtensions::DescendantByName(canvas->transform(), screen);
      ASSERT_NE(t, nullptr) << screen;
      t->gameObject()->SetActive(true);
      for (const WindowSize& s : kSizes) {
        SCOPED_TRACE(std::string(screen) + " " + s.name);
        Resize(s);
        Dump(std::string(screen) + "-" + lang + "-" + s.name);
        ExpectReadableAndApart(s);
      }
      t->gameObject()->SetActive(false);
    }
    menu->SetActive(true);

    ASSERT_TRUE(ClickQuickMatch());
    ASSERT_TRUE(PlayUntil([&] { return CardShown(); }));
    GameManager::UIInfo& ui = gm->uiInfo;
    BatterPanel* row = ui.batterPanels.at(0).get();
    std::vector<std::string> reasons;
    for (const Team& team : TeamData::single->teams)
      for (const Player& p : team.players)
        for (const Translatable* why : {&ui.wicketHitText, &ui.bowledText})
          reasons.push_back(why->WithArgs({p.name}));
    row->tOutReason->text = reasons[0];
    row->tOutReason->text = Widest(row->tOutReason.get(), reasons);
    for (const WindowSize& s : kSizes) {
      SCOPED_TRACE(std::string("card ") + s.name);
      Resize(s);
      ASSERT_TRUE(CardShown());
      Dump("card-" + lang + "-" + s.name);
      ExpectReadableAndApart(s);
    }
    ASSERT_TRUE(PlayUntil([&] { return BallInFlight(); }));
    Time::timeScale = 0;  // the delivery stands still while every size is looked at
    for (const WindowSize& s : kSizes) {
      SCOPED_TRACE(std::string("play ") + s.name);
      Resize(s);
      Dump("play-" + lang + "-" + s.name);
      ExpectReadableAndApart(s);
    }
    Time::timeScale = 1;
  }
}

TEST_F(DesktopLayoutTest, PauseButtonOverTheCardPausesOnly) {
  ASSERT_TRUE(ClickQuickMatch());
  for (const WindowSize& s : kSizes) {
    SCOPED_TRACE(s.name);
    ASSERT_TRUE(PlayUntil([&] { return CardShown(); }));
    Resize(s);
    Step(30);  // past the card's first moments, when presses do not count yet
    ASSERT_TRUE(CardShown());
    Rect pause = PauseButtonRect();
    ASSERT_GT(pause.width, 0);
    ClickCentre(pause);
    GameObject* pauseScreen =
        UtilityExtensions::DescendantByName(GameObject::Find("Canvas")->transform(), "PauseScreen")
            ->gameObject();
    EXPECT_TRUE(pauseScreen->activeInHierarchy()) << "the click did not pause";
    EXPECT_EQ(Time::timeScale, 0);
    EXPECT_TRUE(CardShown()) << "the click on the pause button also went past the card";
    Rect resume = PauseScreenButton(false);
    ASSERT_GT(resume.width, 0);
    ClickCentre(resume);
    EXPECT_FALSE(pauseScreen->activeInHierarchy());
    Step(30);
    EXPECT_TRUE(CardShown()) << "resuming went past the card";
    // A key still goes past the card.
    script.PressAt(Time::frameCount + 1, KeyCode::Space);
    Step(3);
    EXPECT_FALSE(CardShown());
  }
}

// Each pair: a size the layout is made for and the same screen at twice the pixels each way.
TEST_F(DesktopLayoutTest, WordsGrowWithTheWindowAsTheButtonsDo) {
  struct Drawn {
    std::map<const Component*, DrawnText> texts;
    std::map<const Component*, Rect> buttons;  // the screen's buttons and the menu's items
  };
  auto draw = [&](const WindowSize& s) {
    Resize(s);
    Drawn d;
    for (const DrawnText& t : LaidOutTexts()) d.texts[t.source] = t;
    for (Button* b : GameObject::Find("Canvas")->GetComponentsInChildren<Button>())
      if (b->gameObject()->activeInHierarchy())
        d.buttons[b] = b->gameObject()->GetComponent<Graphic>()->ScreenRect();
    for (GameMenuItem* item : GameMenuKeys::Candidates())
      d.buttons[item] = GameMenuKeys::ScreenRectOf(item);
    return d;
  };
  const WindowSize pairs[][2] = {{{1280, 720, "wide"}, {2560, 1440, "wide, twice"}},
                                 {{720, 1280, "portrait"}, {1440, 2560, "portrait, twice"}}};
  auto expectTwice = [&](const char* screen) {
    for (const auto& pair : pairs) {
      SCOPED_TRACE(std::string(screen) + " " + pair[0].name);
      Drawn one = draw(pair[0]), two = draw(pair[1]);
      ASSERT_FALSE(one.texts.empty());
      ASSERT_EQ(one.texts.size(), two.texts.size());
      for (const auto& [source, a] : one.texts) {
        SCOPED_TRACE(PathOf(source) + " \"" + a.text + "\"");
        ASSERT_TRUE(two.texts.count(source));
        const DrawnText& b = two.texts[source];
        // A text in the field that labels no item has its ink for a box, measured below.
        if (!dynamic_cast<const TextMesh*>(source) ||
            source->GetComponentInParent<GameMenuItem>()) {
          EXPECT_NEAR(b.rect.width, 2 * a.rect.width, 1);
          EXPECT_NEAR(b.rect.height, 2 * a.rect.height, 1);
        }
        // Best fit picks whole sizes and the font's hinting differs a little between sizes.
        EXPECT_NEAR(b.size, 2 * a.size, 2);
        EXPECT_NEAR(b.ink.width, 2 * a.ink.width, 0.08f * b.ink.width + 2);
        EXPECT_NEAR(b.ink.center().x, 2 * a.ink.center().x, 0.08f * b.ink.width + 2);
      }
      ASSERT_FALSE(one.buttons.empty());
      for (const auto& [button, a] : one.buttons) {
        SCOPED_TRACE(PathOf(button));
        const Rect& b = two.buttons[button];
        EXPECT_NEAR(b.x, 2 * a.x, 0.5f);
        EXPECT_NEAR(b.width, 2 * a.width, 0.5f);
        EXPECT_NEAR(b.height, 2 * a.height, 0.5f);
      }
    }
  };
  expectTwice("menu");
  ASSERT_TRUE(ClickQuickMatch());
  ASSERT_TRUE(PlayUntil([&] { return CardShown(); }));
  Time::timeScale = 0;  // the card and the scoreboard stand still while measured
  expectTwice("batting card");
}

}  // namespace
#endif
