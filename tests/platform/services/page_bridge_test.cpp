// The page's way in (by-name messages to a named object) and, outside a page, the calls that
// need one declining instead of pretending.
#include "platform/services/page_bridge.h"

#include <gtest/gtest.h>

#include "platform/core/engine_fixture.h"
#include "platform/core/recorder.h"

namespace {

class PageBridgeTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    GameObject* go = GameObject::Create("Menu");
    recorder = go->AddComponent<Recorder>();
    recorder->tagName = "Menu";
    Recording::Clear();
  }
  Recorder* recorder = nullptr;
};

TEST_F(PageBridgeTest, PageMessagesReachTheNamedObjectOrSayWhyNot) {
  struct Case {
    const char* object;
    const char* method;
    const char* arg;
    int delivered;
    const char* warning;  // empty: none
  } cases[] = {
      {"Menu", "Ping", "", 1, ""},
      {"Menu", "TakeString", "from the page", 1, ""},
      {"Nobody", "Ping", "", 0, "Ping for Nobody: no active object of that name"},
      {"Menu", "NoSuchMethod", "", 0, "NoSuchMethod for Menu: no component has it"},
      {"", "Ping", "", 0, "no active object"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.object) + "." + c.method);
    log.Clear();
    EXPECT_EQ(cricket_page_message(c.object, c.method, c.arg), c.delivered);
    if (*c.warning)
      EXPECT_TRUE(log.Contains(c.warning, LogLevel::Warning))
          << testing::PrintToString(log.Lines());
    else
      EXPECT_EQ(log.Count(LogLevel::Warning), 0);
  }
  EXPECT_EQ(recorder->lastString, "from the page");
  EXPECT_EQ(Recording::lines(), (std::vector<std::string>{"Menu.Ping", "Menu.TakeString"}));
  // A page that hands over no text at all is told no, not crashed.
  EXPECT_EQ(cricket_page_message(nullptr, nullptr, nullptr), 0);
}

TEST_F(PageBridgeTest, WithoutAPageScriptsAndLinksAreDeclined) {
  ASSERT_FALSE(PageBridge::available());
  EXPECT_FALSE(PageBridge::Evaluate("document.title = 'x'"));
  EXPECT_FALSE(PageBridge::OpenLink("https://example.com/"));
  PageBridge::FilesChanged();  // nothing to copy to
}

}  // namespace
