/*
 * Checks the size, dpi and full-screen flag that Screen holds as static state, first with its
 * defaults and then with values fed in as a backend would. Reset runs on both sides of each test,
 * because size, flag and hook would otherwise carry over.
 */
#include "platform/core/screen.h"

#include <gtest/gtest.h>

#include <vector>

class ScreenTest : public ::testing::Test {
 protected:
  void SetUp() override { Screen::Reset(); }
  void TearDown() override { Screen::Reset(); }
};

TEST_F(ScreenTest, HeadlessDefaultsAndSizeFromBackend) {
  EXPECT_EQ(Screen::width(), 1280);
  EXPECT_EQ(Screen::height(), 720);
  EXPECT_FLOAT_EQ(Screen::dpi(), 96.0f);
  EXPECT_FALSE(Screen::fullScreen());

  Screen::SetSize(720, 1280);
  EXPECT_EQ(Screen::width(), 720);
  EXPECT_EQ(Screen::height(), 1280);
  Screen::SetSize(0, -5);  // a minimised window must not give a zero divisor
  EXPECT_EQ(Screen::width(), 1);
  EXPECT_EQ(Screen::height(), 1);

  Screen::Reset();
  EXPECT_EQ(Screen::width(), 1280);
}

TEST_F(ScreenTest, FullScreenGoesThroughTheBackendHook) {
  std::vector<bool> calls;
  Screen::SetFullScreen(true);  // no hook: only the flag
  EXPECT_TRUE(Screen::fullScreen());

  // The hook holds a reference to calls, so it must not be invoked once this test's locals are
  // gone.
  Screen::SetFullScreenHook([&](bool on) { calls.push_back(on); });
  Screen::SetFullScreen(false);
  Screen::SetFullScreen(true);
  EXPECT_EQ(calls, (std::vector<bool>{false, true}));
  EXPECT_TRUE(Screen::fullScreen());

  Screen::Reset();  // removes the hook
  Screen::SetFullScreen(true);
  // Still the two earlier entries: the call after Reset reached no hook.
  EXPECT_EQ(calls.size(), 2u);
}
