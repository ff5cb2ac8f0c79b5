// The back-end table of the program: the order, the refusals, the video target.
#include "app/backends.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/app_fixture.h"
#include "app/options.h"
#include "platform/core/engine_fixture.h"

namespace {

// Entries for the order tests: "a" declines unless asked to fit, "b" fails to start, "c" starts.
std::string aWhy = "a does not fit";
std::string DeclinesA(const Options&) { return aWhy; }
std::string Fits(const Options&) { return {}; }
std::string DeclinesC(const Options& o) { return o.headless ? "c is not wanted" : ""; }
std::unique_ptr<AppBackend> StartFake(const Options&, std::string*) {
  return std::make_unique<FakeBackend>(false, false);
}
std::unique_ptr<AppBackend> StartBroken(const Options&, std::string* error) {
  *error = "b broke";
  return nullptr;
}

class BackendTableTest : public EngineTest {};

TEST_F(BackendTableTest, EntriesAreTriedInOrder) {
  const std::vector<BackendEntry> table = {
      {"a", DeclinesA, StartFake}, {"b", Fits, StartBroken}, {"c", DeclinesC, StartFake}};
  Options o;
  std::vector<std::string> warnings;
  std::string error;
  // A declined entry is skipped quietly; one that fails to start is reported.
  auto chosen = ChooseBackend(o, table, &warnings, &error);
  ASSERT_NE(chosen, nullptr);
  EXPECT_EQ(warnings, std::vector<std::string>{"b: b broke"});

  aWhy.clear();
  warnings.clear();
  EXPECT_NE(ChooseBackend(o, table, &warnings, &error), nullptr);
  EXPECT_TRUE(warnings.empty());
  aWhy = "a does not fit";

  o.headless = true;
  EXPECT_EQ(ChooseBackend(o, table, &warnings, &error), nullptr);
  EXPECT_EQ(error, "no back end can run this: a: a does not fit; b: b broke; c: c is not wanted");
}

// A picture needs a renderer: without one the run is refused, not silently pictureless.
TEST_F(BackendTableTest, HeadlessRefusesPictures) {
  const BackendEntry& headless = BackendTable().back();
  ASSERT_STREQ(headless.name, "headless");
  Options o;
  o.autoplay = true;
  EXPECT_EQ(headless.declines(o), "");
  o.screenshot = "x.png";
  std::string error;
  EXPECT_EQ(ChooseBackend(o, {headless}, nullptr, &error), nullptr);
  EXPECT_NE(error.find("--screenshot"), std::string::npos) << error;
}

TEST_F(BackendTableTest, VideoTargetIsADisplayOrANamedDriver) {
  struct Case {
    const char* display;
    const char* wayland;
    const char* driver;
    bool expected;
  } cases[] = {
      {nullptr, nullptr, nullptr, false},
      {":0", nullptr, nullptr, true},
      {nullptr, "wayland-0", nullptr, true},
      {nullptr, nullptr, "dummy", true},
      {"", "", "", false},
  };
  for (const Case& c : cases) {
    EnvVar d("DISPLAY", c.display), w("WAYLAND_DISPLAY", c.wayland), v("SDL_VIDEODRIVER", c.driver);
    EXPECT_EQ(HasVideoTarget(), c.expected)
        << (c.display ? c.display : "-") << " " << (c.wayland ? c.wayland : "-") << " "
        << (c.driver ? c.driver : "-");
  }
}

}  // namespace
