/*
 * Runs the screen where a player names their team before a tournament. Open fills the field and
 * sets `open_`; LateUpdate then refits the text and places the caret each frame until the field
 * stops being active, which leads to Confirm or Cancel. Both clear `open_` first, so a second call
 * does nothing. Confirm saves the typed name together with the list name it replaces, and
 * ApplySavedName uses that pair to rename the team again in a newly read list.
 */
#include "game/teams/team_name_entry.h"

#include <cmath>
#include "framework/render/constrained_text_mesh.h"
#include "framework/render/editable_text_mesh.h"
#include "game/match/game_manager.h"
#include "game/teams/team_data.h"

#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/reflect/reflect.h"
#include "platform/render/font_metrics.h"
#include "platform/render/text_mesh.h"
#include "platform/services/preferences.h"

VLM_REGISTER(TeamNameEntry, MonoBehaviour)
    .Field("nameField", &TeamNameEntry::nameField)
    .Field("fittedName", &TeamNameEntry::fittedName)
    .Field("nameScreen", &TeamNameEntry::nameScreen)
    .Field("nameBoard", &TeamNameEntry::nameBoard)
    .Field("menu", &TeamNameEntry::menu)
    .Field("showOnPlay", &TeamNameEntry::showOnPlay)
    .Field("caret", &TeamNameEntry::caret)
    .Field("maxLength", &TeamNameEntry::maxLength)
    .Method("Open", &TeamNameEntry::Open)
    .Method("Confirm", &TeamNameEntry::Confirm)
    .Method("Cancel", &TeamNameEntry::Cancel)
    .Method("ApplySavedName", &TeamNameEntry::ApplySavedName);

namespace {

// Swaps byte for byte, so character positions such as the caret's still hold.
std::string Unwrapped(std::string s) {
  for (char& c : s)
    if (c == '\n') c = ' ';
  return s;
}

// The first three characters, ASCII letters upper-cased, as the team list makes short names.
std::string ShortName(const std::string& name) {
  std::string out;
  int chars = 0;
  for (unsigned char c : name) {
    // Counts a character at its first UTF-8 byte and copies the bytes that follow with it, so no
    // character is cut: "élan" gives "éLA".
    bool lead = (c & 0xC0) != 0x80;
    if (lead && ++chars > 3) break;
    out += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : static_cast<char>(c);
  }
  return out;
}

}  // namespace

std::string TeamNameEntry::CleanName(const std::string& typed) {
  std::string s = typed;
  // The cast matters where char is signed: bytes of multi-byte characters would be negative there
  // and turn into spaces.
  for (char& c : s)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = ' ';
  size_t first = s.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

std::string TeamNameEntry::TypedName() const {
  const EditableTextMesh* f = nameField.get();
  return f ? Unwrapped(f->text()) : std::string();
}

void TeamNameEntry::Show(bool on) {
  if (GameObject* s = nameScreen.get()) s->SetActive(on);
  if (GameObject* b = nameBoard.get()) b->SetActive(on);
}

void TeamNameEntry::Open() {
  GameManager* gm = GameManager::single.get();
  EditableTextMesh* field = nameField.get();
  if (!gm || !field || !TeamData::single) return;
  // No tournament can start: the menu stays, with its reason.
  if (!gm->TournamentProblem().empty()) return;
  // Turns the default team into an explicit choice, so that PlayerTeam below has a team to return.
  if (!gm->PlayerTeam()) gm->SetBattingTeam(gm->PlayerTeamIndex());
  team_ = gm->PlayerTeamIndex();
  Team* team = gm->PlayerTeam();
  if (!team) return;
  // After an earlier rename the team carries a typed name, so the list name comes from
  // `listNames_`; saving the typed one would break the match in ApplySavedName.
  auto listed = listNames_.find(team_);
  original_ = listed != listNames_.end() ? listed->second : team->name;
  std::string name = original_;
  const std::string saved = CleanName(PlayerPrefs::GetString(kNameKey));
  // A saved name is offered for the team it was given to; another team starts with its own.
  if (PlayerPrefs::GetString(kNameOfKey) == original_ && !saved.empty()) name = saved;

  if (GameObject* m = menu.get()) m->SetActive(false);
  Show(true);
  field->maxLength = maxLength;
  field->SetActive(true);
  field->SetText(name);  // after switching on, so that Escape goes back to it
  // Forgets the text of an earlier opening, or Refit would skip laying out the same name again.
  shown_.clear();
  Refit();
  open_ = true;
}

bool TeamNameEntry::Refit() {
  EditableTextMesh* field = nameField.get();
  ConstrainedTextMesh* fit = fittedName.get();
  if (!field || !field->textMesh) return false;
  std::string typed = Unwrapped(field->text());
  // Compared without line feeds, so the wrapping done here does not count as an edit.
  if (typed == shown_) return false;
  shown_ = typed;
  if (!fit) return true;
  // Wrapping turns spaces into line feeds one for one, so the caret stays where it was; the
  // spaces still being typed at the end are kept for the next word.
  size_t end = typed.find_last_not_of(' ');
  end = end == std::string::npos ? 0 : end + 1;
  // "Red Fox" followed by two spaces has `end` 7: the name alone is fitted and the spaces are
  // added back after it.
  fit->SetText(typed.substr(0, end));
  field->textMesh->text += typed.substr(end);
  return true;
}

void TeamNameEntry::PlaceCaret(bool edited) {
  TextMesh* bar = caret.get();
  const EditableTextMesh* field = nameField.get();
  if (!bar) return;
  const TextMesh* mesh = field ? field->textMesh.get() : nullptr;
  if (!open_ || !mesh || !field->Active()) {
    bar->text.clear();
    return;
  }
  if (edited || field->insertAt != caretAt_) blinkFrom_ = Time::unscaledTime;
  caretAt_ = field->insertAt;
  // The caret's line and the text before it on that line; a line feed is a space wrapped.
  const std::string& s = mesh->text;
  int line = 0, lines = 1, chars = 0;
  size_t lineStart = 0, at = s.size();
  for (size_t i = 0; i < s.size(); ++i) {
    if ((static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) continue;
    if (chars == field->insertAt) at = i;
    ++chars;
    if (s[i] == '\n') {
      ++lines;
      if (at == s.size()) {
        ++line;
        lineStart = i + 1;
      }
    }
  }
  size_t lineEnd = s.find('\n', lineStart);
  std::string text =
      s.substr(lineStart, lineEnd == std::string::npos ? lineEnd : lineEnd - lineStart);
  std::string before = s.substr(lineStart, std::min(at, s.size()) - lineStart);
  // The field is centred on its position, each line centred in it.
  const float glyph = mesh->characterSize * static_cast<float>(mesh->effectiveFontSize()) / 10.0f;
  const float step = mesh->lineHeight();
  const float lineWidth = FontMetrics::LineWidthInGlyphs(text, mesh->fontStyle) * glyph;
  const float x = -lineWidth / 2 + FontMetrics::LineWidthInGlyphs(before, mesh->fontStyle) * glyph;
  const float height = glyph + static_cast<float>(lines - 1) * step;
  // With glyph 1, step 1.2 and two lines the height is 2.2, so the lines lie at 0.6 and -0.6.
  const float y = height / 2 - static_cast<float>(line) * step - glyph / 2;
  Vector3 p = mesh->transform()->localPosition;
  bar->transform()->localPosition = Vector3(p.x + x, p.y + y, p.z - 0.01f);
  // Steady while the player types or moves it, then on for 0.6 s of every second.
  bar->text = std::fmod(Time::unscaledTime - blinkFrom_, 1.0f) < 0.6f ? "|" : "";
}

void TeamNameEntry::LateUpdate() {
  if (!open_) return;
  EditableTextMesh* field = nameField.get();
  if (!field) return;
  // Refit goes first because the caret is measured on the text it lays out.
  PlaceCaret(Refit());
  if (field->Active()) return;
  // Editing ended this frame: Escape goes back, Return keeps the name.
  if (field->escapable && Input::GetKeyDown(KeyCode::Escape))
    Cancel();
  else
    Confirm();
}

void TeamNameEntry::Rename(int team, const std::string& name) {
  std::vector<Team>& teams = TeamData::single->teams;
  if (team < 0 || team >= static_cast<int>(teams.size())) return;
  Team& t = teams[static_cast<size_t>(team)];
  // An existing entry is left alone by emplace, so a second rename still keeps the list name and
  // not the first typed one.
  listNames_.emplace(team, t.name);
  t.name = name;
  t.shortName = ShortName(name);
}

void TeamNameEntry::Confirm() {
  if (!open_) return;
  open_ = false;
  EditableTextMesh* field = nameField.get();
  std::string name = CleanName(TypedName());
  if (name.empty()) name = original_;
  if (field) field->SetActive(false);
  Show(false);
  PlayerPrefs::SetString(kNameKey, name);
  PlayerPrefs::SetString(kNameOfKey, original_);
  PlayerPrefs::Save();
  Rename(team_, name);
  if (GameObject* shown = showOnPlay.get()) shown->SetActive(true);
  GameManager* gm = GameManager::single.get();
  if (!gm) return;
  gm->SetBattingTeam(team_);  // the scoreboard takes the new name
  gm->SetTournamentMode(true);
  gm->StartGame();
}

void TeamNameEntry::Cancel() {
  if (!open_) return;
  // Nothing is saved or renamed on this path, so the team keeps the name it had.
  open_ = false;
  if (EditableTextMesh* field = nameField.get()) field->SetActive(false);
  Show(false);
  if (GameObject* m = menu.get()) m->SetActive(true);
}

void TeamNameEntry::ApplySavedName() {
  const std::string of = PlayerPrefs::GetString(kNameOfKey);
  const std::string name = CleanName(PlayerPrefs::GetString(kNameKey));  // a store edited by hand
  if (of.empty() || name.empty() || !TeamData::single) return;
  const std::vector<Team>& teams = TeamData::single->teams;
  for (size_t i = 0; i < teams.size(); ++i) {
    // A renamed team's current name was typed and could equal `of` by chance.
    if (listNames_.count(static_cast<int>(i))) continue;  // renamed already
    if (teams[i].name == of) {
      Rename(static_cast<int>(i), name);
      return;
    }
  }
}
