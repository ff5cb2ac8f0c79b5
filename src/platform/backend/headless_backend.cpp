/*
 * Sets the Screen to the backend's size and restores it at each input poll.
 */
#include "platform/backend/headless_backend.h"

#include "platform/core/screen.h"

HeadlessBackend::HeadlessBackend(int w, int h) : width(w), height(h) { Screen::SetSize(w, h); }

void HeadlessBackend::PollInput() {
  if (Screen::width() != width || Screen::height() != height) Screen::SetSize(width, height);
}
