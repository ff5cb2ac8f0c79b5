#pragma once
// Scene-side queries for the desktop tests: what the layout says should be on the screen, as
// plain rectangles and colours, so that the picture tests need no UI headers.
#include <string>
#include <vector>

#include "platform/core/math/color.h"
#include "platform/core/math/rect.h"

class Component;
class GameManager;
class GameObject;
class Renderer;

/// A Text as drawn: screen rectangle (origin bottom left), colour and content.
struct TextOnScreen {
  std::string path;  ///< object names from the root, for failure messages
  std::string text;
  Rect rect;
  Color color;
  int fontSize = 0;
};

/// The scoreboard texts the match controller writes to, active and not empty.
std::vector<TextOnScreen> ScoreboardTexts(const GameManager& gm);
/// The batting card's name and runs texts (each row's), active and not empty.
std::vector<TextOnScreen> BattingCardTexts(const GameManager& gm);
/// Every active, non-empty Text under the canvas of the match controller's scoreboard.
std::vector<TextOnScreen> ActiveCanvasTexts(const GameManager& gm);
/// The batter's sprite on the screen (bounds projected by the main camera).
Rect BatterScreenRect(const GameManager& gm);
/// The sprite of `figure`'s object on the screen; empty when it has none or there is no camera.
Rect FigureScreenRect(const Component* figure);
/// Centre of the live menu item that sends `method`, else of the live swing button that swings
/// so ("SwingLeft"), else of the active button whose click calls `method` by name; false when
/// none.
bool ButtonCentre(const std::string& method, float& x, float& y);
/// The faces on the screen of the live menu items that send `message`, in scene order.
std::vector<Rect> MenuItemRects(const std::string& message);
/// A renderer's box as the main camera shows it; empty without either.
Rect RendererScreenRect(const Renderer* r);
/// Activates the menu's quick-match item (or clicks a button whose calls turn tournament mode
/// off and start the game); false when the scene has none live.
bool ClickQuickMatch();
/// Whether the batter's current sprite is cut from a texture (the art is wired into its sheet).
bool BatterHasTexture(const GameManager& gm);
/// Every text drawn in the field at or under `root` (the menu's), as the main camera shows it.
std::vector<TextOnScreen> FieldTextsUnder(GameObject* root);
/// Every active, non-empty Text at or under `root`.
std::vector<TextOnScreen> TextsUnder(GameObject* root);
