#include "platform/services/page_bridge.h"

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/message.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

// Each returns 1 on success. The page's console gets what a script throws, so it is seen there.
// The bodies are JavaScript, which the formatter would take for C++.
// clang-format off
EM_JS(int, cricket_page_eval, (const char* script), {
  try {
    (0, eval)(UTF8ToString(script));
    return 1;
  } catch (e) {
    console.warn("cricket: a script from the game threw: " + e);
    return 0;
  }
});

EM_JS(int, cricket_page_open, (const char* url), {
  if (typeof window == "undefined") return 0;
  // With noopener the page gets no handle on the new tab, so there is nothing to check.
  window.open(UTF8ToString(url), "_blank", "noopener");
  return 1;
});

// web/pre.js defines the copy to IndexedDB; without it (the suite under node) files stay put.
EM_JS(void, cricket_page_files_changed, (), {
  if (Module.cricketSyncStorage) Module.cricketSyncStorage();
});

EM_JS(int, cricket_page_present, (), { return typeof window != "undefined" ? 1 : 0; });
// clang-format on
#endif

bool PageBridge::available() {
#ifdef __EMSCRIPTEN__
  return cricket_page_present() != 0;
#else
  return false;
#endif
}

bool PageBridge::Evaluate(const std::string& script) {
#ifdef __EMSCRIPTEN__
  if (available()) return cricket_page_eval(script.c_str()) != 0;
#endif
  Log::Info("No page to evaluate a script in");
  (void)script;
  return false;
}

bool PageBridge::Receive(const std::string& objectName, const std::string& method,
                         const std::string& arg) {
  GameObject* go = GameObject::Find(objectName);
  if (!go) {
    Log::Warning("A page message " + method + " for " + objectName +
                 ": no active object of that name");
    return false;
  }
  MessageArg a = arg.empty() ? MessageArg() : MessageArg(arg);
  if (!Messages::Send(go, method, a, SendMessageOptions::DontRequireReceiver)) {
    Log::Warning("A page message " + method + " for " + objectName + ": no component has it");
    return false;
  }
  return true;
}

bool PageBridge::OpenLink(const std::string& url) {
  bool web = url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0;
#ifdef __EMSCRIPTEN__
  if (web && available()) return cricket_page_open(url.c_str()) != 0;
#endif
  (void)web;
  return false;
}

void PageBridge::FilesChanged() {
#ifdef __EMSCRIPTEN__
  cricket_page_files_changed();
#endif
}

extern "C" {
#ifdef __EMSCRIPTEN__
EMSCRIPTEN_KEEPALIVE
#endif
int cricket_page_message(const char* objectName, const char* method, const char* arg) {
  return PageBridge::Receive(objectName ? objectName : "", method ? method : "", arg ? arg : "")
             ? 1
             : 0;
}
}
