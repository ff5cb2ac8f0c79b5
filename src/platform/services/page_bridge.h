#pragma once
// The web page around the game, when it runs in a browser: scripts the game evaluates in the
// page, by-name messages the page sends to a named scene object, links opened in a new tab and
// saved files copied to the browser's storage. Elsewhere there is no page: Evaluate declines,
// and messages still reach their objects (so the game's receivers can be tried natively).
#include <string>

struct PageBridge {
  /// Whether the game runs in a web page.
  static bool available();

  /// Evaluates JavaScript in the page. False where there is no page; a script that throws is
  /// reported on the page's console and also returns false.
  static bool Evaluate(const std::string& script);

  /// A message from the page: `method` is sent by name, with `arg` as a string when it is not
  /// empty, to the active object named `objectName`. False, with a warning naming both, when
  /// no such object is active or none of its components has the method.
  static bool Receive(const std::string& objectName, const std::string& method,
                      const std::string& arg);

  /// Opens an http or https link in a new tab; false where there is no page or for any other
  /// link.
  static bool OpenLink(const std::string& url);

  /// Saved files changed: in the page, their folder is copied to the browser's storage.
  static void FilesChanged();
};

/// The page's entry (`Module.cwrap('cricket_page_message', 'number', ['string', 'string',
/// 'string'])`): PageBridge::Receive, 1 when delivered.
extern "C" int cricket_page_message(const char* objectName, const char* method, const char* arg);
