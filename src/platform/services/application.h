#pragma once
// Process-wide facts about the running game: folders, quit request, frame rate, opening links.
#include <functional>
#include <string>
#include <vector>

struct Application {
  /// Folder for saved data, without a trailing separator; created on first use.
  /// `--data-dir` (SetDataDir) wins, then $XDG_DATA_HOME/<productName>, then
  /// ~/.local/share/<productName>.
  static std::string persistentDataPath();
  /// Overrides the data folder; an empty text goes back to the default.
  static void SetDataDir(std::string dir);

  /// Folder holding scenes, templates, art and the font. Default: $CRICKET_ASSETS, else the
  /// folder given to SetAssetsPath (main() passes the one beside the program or in its install
  /// tree), else "assets".
  static std::string assetsPath();
  static void SetAssetsPath(std::string dir);
  /// Folder of the assets made at build time (the language tables), searched after
  /// assetsPath(). main() passes "<build dir>/assets"; empty (the default): none.
  static std::string generatedAssetsPath();
  static void SetGeneratedAssetsPath(std::string dir);

  static inline bool isHeadless = false;
  static inline std::string productName = "cricket";
  /// Frames per second the loop aims for; 0 or less means as fast as the backend allows.
  static inline float targetFrameRate = 60.0f;

  /// Asks the frame loop to stop after the current frame.
  static void Quit();
  static bool quitRequested();

  /// Opens a link in the desktop's browser or store. Only http and https links and links of
  /// the configured store scheme are opened; anything else is logged and dropped. Returns
  /// whether the link was handed on.
  static bool OpenURL(const std::string& url);
  /// The store's scheme without ":" (for example "market"); empty: no store links.
  static void SetStoreScheme(std::string scheme);
  static const std::string& storeScheme();

  /// Receives the argument vector in place of spawning the opener (tests, headless runs).
  using UrlOpener = std::function<void(const std::vector<std::string>& argv)>;
  static void SetUrlOpener(UrlOpener opener);

  /// Back to start-up state: no quit request, default frame rate, no store scheme, no opener
  /// hook. Folders are kept.
  static void ResetState();
};
