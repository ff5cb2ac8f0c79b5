/*
 * Applies a frame's keys and typed characters to a text mesh's string. SetActive begins and ends
 * editing and hands the platform's text input from one instance to the next through activeOne.
 * Update deals with Escape and Return first and passes the text to Edit only if editing is still
 * on. The caret counts characters, so it is turned into a byte offset before the string is
 * touched.
 */
#include "framework/render/editable_text_mesh.h"

#include <algorithm>

#include "framework/render/text_chars.h"
#include "platform/core/engine.h"
#include "platform/core/errors.h"
#include "platform/core/game_object.h"
#include "platform/input/input.h"
#include "platform/reflect/reflect.h"
#include "platform/render/text_mesh.h"

VLM_REGISTER(EditableTextMesh, Behaviour)
    .Field("maxLength", &EditableTextMesh::maxLength)
    .Field("escapable", &EditableTextMesh::escapable)
    .Field("allowAlpha", &EditableTextMesh::allowAlpha)
    .Field("allowSymbol", &EditableTextMesh::allowSymbol)
    .Field("allowNum", &EditableTextMesh::allowNum);

Ref<EditableTextMesh> EditableTextMesh::activeOne;

VLM_ON_RESET({ EditableTextMesh::activeOne = nullptr; });

std::string EditableTextMesh::text() const {
  const TextMesh* m = textMesh.get();
  return m ? m->text : std::string();
}

void EditableTextMesh::SetText(const std::string& value) {
  if (TextMesh* m = textMesh.get()) m->text = value;
  insertAt = text_chars::Count(value);
  previousText = value;
}

void EditableTextMesh::SetActive(bool on) {
  if (on == isActive) return;
  // The other goes off first: its StopTextInput must come before the StartTextInput below, and its
  // own write to activeOne is then replaced.
  if (EditableTextMesh* other = activeOne.get(); other && other != this) other->SetActive(false);
  isActive = on;
  activeOne = this;
  if (on && textMesh) {
    previousText = textMesh->text;
    insertAt = text_chars::Count(previousText);
  }
  if (on)
    Input::StartTextInput();
  else
    Input::StopTextInput();  // the one switched on next starts it again
}

EditableTextMesh* EditableTextMesh::Create(TextMesh* onText) {
  if (!onText) throw NullReferenceError("EditableTextMesh.Create: no text mesh");
  auto* e = onText->gameObject()->GetOrAddComponent<EditableTextMesh>();
  e->escapable = true;
  return e;
}

void EditableTextMesh::Awake() { textMesh = GetComponent<TextMesh>(); }

void EditableTextMesh::OnEnable() {
  if (isActive) Input::StartTextInput();
}

void EditableTextMesh::OnDisable() {
  if (activeOne.get() == this) activeOne = nullptr;
  // isActive stays set, so OnEnable can turn text input on again.
  if (isActive) Input::StopTextInput();
}

void EditableTextMesh::Update() {
  TextMesh* m = textMesh.get();
  if (escapable && Input::GetKeyDown(KeyCode::Escape)) {
    if (m) m->text = previousText;
    SetActive(false);
  }
  if (Input::GetKeyDown(KeyCode::Return)) SetActive(false);
  // An edit just ended by Return stops here, so that frame's typed characters, the newline
  // included, don't reach Edit.
  if (!isActive || !m) return;
  Edit(m->text);
}

void EditableTextMesh::Edit(std::string& s) {
  int length = text_chars::Count(s);
  if (Input::GetKeyDown(KeyCode::LeftArrow)) --insertAt;
  if (Input::GetKeyDown(KeyCode::RightArrow)) ++insertAt;
  if (Input::GetKeyDown(KeyCode::Home)) insertAt = 0;
  if (Input::GetKeyDown(KeyCode::End)) insertAt = length;
  // Also brings the caret back into range if the text was shortened from outside.
  insertAt = std::clamp(insertAt, 0, length);

  auto eraseAt = [&s](int index) {
    // A character may take several bytes: in UTF-8 "né", character 1 is bytes 1 and 2, and both
    // must go.
    size_t from = text_chars::ByteOffset(s, index);
    s.erase(from, text_chars::ByteOffset(s, index + 1) - from);
  };
  if (Input::GetKeyDown(KeyCode::Delete) && insertAt < length) {
    eraseAt(insertAt);
    --length;
  }

  for (const std::string& c : text_chars::Split(Input::inputString())) {
    if (c == "\b") {
      if (insertAt > 0) {
        eraseAt(--insertAt);
        --length;
      }
    } else if (c == "\n" || c == "\r") {
      SetActive(false);  // and the rest of the frame's characters still go in
    } else {
      s.insert(text_chars::ByteOffset(s, insertAt), c);
      ++insertAt;
      ++length;
    }
  }

  // The tail is cut, not the new input: at maxLength 4, typing x after the a of "abcd" gives
  // "axbc" with the caret at 2. A negative limit counts as 0.
  if (length > maxLength) {
    s.erase(text_chars::ByteOffset(s, std::max(0, maxLength)));
    insertAt = std::min(insertAt, std::max(0, maxLength));
  }
}
