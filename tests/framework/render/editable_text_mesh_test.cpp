// EditableTextMesh: the editing keys and typed characters of a frame, and who is edited.
#include "framework/render/editable_text_mesh.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/engine_fixture.h"
#include "platform/core/errors.h"
#include "platform/render/text_mesh.h"

namespace {

// Feeds an EditableTextMesh scripted keys and characters one frame at a time and checks the text,
// the caret and who is being edited. Make builds an object, SetActive(true) starts editing at the
// end of its text, and Play queues input for the coming frame and steps the engine. Editing state
// is partly global: activeOne and Input::textInputActive are shared by all texts, so switching one
// on switches another off. The text itself sits in the TextMesh on the same object, and insertAt
// counts its characters.
class EditableTextMeshTest : public EngineTest {
 protected:
  // Editing does not begin here: callers first set fields such as maxLength or escapable and then
  // call SetActive(true).
  EditableTextMesh* Make(const std::string& name, const std::string& text = "") {
    GameObject* go = GameObject::Create(name);
    go->AddComponent<TextMesh>()->text = text;
    return go->AddComponent<EditableTextMesh>();
  }
  // One frame of input: keys that go down and the characters typed, fed at its start.
  struct Frame {
    std::vector<KeyCode> keys;
    // UTF-8. Backspace comes in this way as \b, while arrows, Home, End, Delete, Return and Escape
    // go in keys.
    std::string typed;
  };
  void Play(const std::vector<Frame>& frames) {
    for (const Frame& f : frames) {
      // Step advances frameCount, so the target is worked out afresh for each entry, and input is
      // queued before the frame that reads it.
      int at = Time::frameCount + 1;
      for (KeyCode k : f.keys) script.PressAt(at, k);
      if (!f.typed.empty()) script.TypeAt(at, f.typed);
      Step();
    }
    // Without this extra frame a key of the last entry would still be down when the next Play or
    // table case starts.
    Step();  // the last presses are let go
  }
};

TEST_F(EditableTextMeshTest, EditingKeysAndTypedCharacters) {
  using K = KeyCode;
  struct Case {
    const char* what;
    std::string start;
    int maxLength;
    std::vector<Frame> frames;
    std::string text;
    int caret;
    bool active;
  };
  // The largest int, so the length limit has no effect.
  const int kAny = 2147483647;
  const int kUnchecked = -1;  // the caret is not looked at once editing is over
  // In the first case "ab" puts the caret at 2, LeftArrow moves it to 1, and c lands between the
  // two for "acb" with the caret at 2. A limit cuts the end of the whole text, not the typed part:
  // "xy" typed before "ab" gives "xyab", cut at 3 to "xya". Return as a key acts before the
  // frame's characters, so they are lost, whereas a line feed among the characters is dropped and
  // lets the rest in.
  const std::vector<Case> cases = {
      {"typing goes in at the caret",
       "",
       kAny,
       {{{}, "ab"}, {{K::LeftArrow}, ""}, {{}, "c"}},
       "acb",
       2,
       true},
      {"backspace at 0 changes nothing", "xy", kAny, {{{K::Home}, ""}, {{}, "\b"}}, "xy", 0, true},
      {"backspace removes the character before the caret",
       "xyz",
       kAny,
       {{{K::LeftArrow}, ""}, {{}, "\b"}},
       "xz",
       1,
       true},
      {"more backspaces than characters", "ab", kAny, {{{}, "\b\b\b"}}, "", 0, true},
      {"delete at the end changes nothing", "xy", kAny, {{{K::Delete}, ""}}, "xy", 2, true},
      {"delete removes the character after the caret",
       "xyz",
       kAny,
       {{{K::LeftArrow}, ""}, {{K::LeftArrow}, ""}, {{K::Delete}, ""}},
       "xz",
       1,
       true},
      {"the caret stays inside the text",
       "ab",
       kAny,
       {{{K::RightArrow}, ""}, {{}, "c"}, {{K::Home}, ""}, {{K::LeftArrow}, ""}, {{}, "d"}},
       "dabc",
       1,
       true},
      {"end goes back to the end",
       "ab",
       kAny,
       {{{K::Home}, ""}, {{K::End}, ""}, {{}, "c"}},
       "abc",
       3,
       true},
      {"max length keeps the first characters", "", 3, {{{}, "abcd"}}, "abc", 3, true},
      {"max length cuts text typed before the caret's end",
       "ab",
       3,
       {{{K::Home}, ""}, {{}, "xy"}},
       "xya",
       2,
       true},
      {"max length counts characters, not bytes",
       "",
       2,
       {{{}, "\xC3\xA9\xC3\xA8\xC3\xAA"}},
       "\xC3\xA9\xC3\xA8",
       2,
       true},
      {"non-ASCII text, caret by characters",
       "",
       kAny,
       {{{}, "\xC3\xA9\xE6\x97\xA5\xE6\x9C\xAC"}, {{K::LeftArrow}, ""}, {{}, "x"}},
       "\xC3\xA9\xE6\x97\xA5x\xE6\x9C\xAC",
       3,
       true},
      {"backspace removes a whole multi-byte character",
       "caf\xC3\xA9",
       kAny,
       {{{}, "\b"}},
       "caf",
       3,
       true},
      {"backspace of a three-byte character in the middle",
       "\xE6\x97\xA5\xE6\x9C\xAC",
       kAny,
       {{{K::LeftArrow}, ""}, {{}, "\b"}},
       "\xE6\x9C\xAC",
       0,
       true},
      {"delete removes a whole multi-byte character",
       "\xC3\xA9z",
       kAny,
       {{{K::Home}, ""}, {{K::Delete}, ""}},
       "z",
       0,
       true},
      {"tab and symbols are typed like letters", "", kAny, {{{}, "a\t#1"}}, "a\t#1", 4, true},
      {"a typed line feed ends editing, the rest still goes in",
       "",
       kAny,
       {{{}, "a\nb\rc"}},
       "abc",
       3,
       false},
      {"return ends editing before the frame's characters",
       "x",
       kAny,
       {{{}, "a"}, {{K::Return}, "b"}},
       "xa",
       2,
       false},
      {"escape restores the text editing began with",
       "old",
       kAny,
       {{{}, "new"}, {{K::Escape}, "z"}},
       "old",
       kUnchecked,
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EditableTextMesh* e = Make("Field", c.start);
    e->maxLength = c.maxLength;
    // The text as it stands at this call is the one Escape brings back.
    e->SetActive(true);
    Play(c.frames);
    EXPECT_EQ(e->text(), c.text);
    if (c.caret != kUnchecked) {
      EXPECT_EQ(e->insertAt, c.caret);
    }
    EXPECT_EQ(e->Active(), c.active);
    // Lets go of the shared editing state before this object goes away and the next case builds
    // its own.
    e->SetActive(false);
    Object::Destroy(e->gameObject());
    Step();
  }
}

TEST_F(EditableTextMeshTest, NotEscapableKeepsTheText) {
  EditableTextMesh* e = Make("Field", "old");
  e->escapable = false;
  e->SetActive(true);
  // With escapable off, Escape neither restores "old" nor blocks typing: "er" makes "older", and
  // the ! of the Escape frame still goes in.
  Play({{{}, "er"}, {{KeyCode::Escape}, "!"}});
  EXPECT_EQ(e->text(), "older!");
  EXPECT_TRUE(e->Active());
}

TEST_F(EditableTextMeshTest, OneTextIsEditedAtATime) {
  EditableTextMesh* a = Make("A", "one");
  EditableTextMesh* b = Make("B", "two");
  a->SetActive(true);
  EXPECT_EQ(EditableTextMesh::activeOne.get(), a);
  EXPECT_TRUE(Input::textInputActive());
  // Takes over from a inside the call, with no frame needed in between.
  b->SetActive(true);
  EXPECT_FALSE(a->Active());
  EXPECT_TRUE(b->Active());
  EXPECT_EQ(EditableTextMesh::activeOne.get(), b);
  // Letting go of a must not switch off the text input that b now needs.
  EXPECT_TRUE(Input::textInputActive());
  Play({{{}, "!"}});
  EXPECT_EQ(a->text(), "one");
  EXPECT_EQ(b->text(), "two!");

  // Return keeps what was typed; a later Escape, while nothing is edited, still restores the
  // text that editing began with.
  Play({{{KeyCode::Return}, ""}});
  EXPECT_FALSE(b->Active());
  EXPECT_FALSE(Input::textInputActive());
  EXPECT_EQ(b->text(), "two!");
  Play({{{KeyCode::Escape}, ""}});
  EXPECT_EQ(b->text(), "two");
  EXPECT_EQ(a->text(), "one");

  // Switching on again remembers the text as it is then.
  b->SetActive(true);
  Play({{{}, "?"}, {{KeyCode::Escape}, ""}});
  EXPECT_EQ(b->text(), "two");
}

TEST_F(EditableTextMeshTest, DisablingTheEditedTextLetsGoOfIt) {
  EditableTextMesh* e = Make("Field", "abc");
  e->SetActive(true);
  // The release happens during this call, as the checks come before any Step.
  e->gameObject()->SetActive(false);
  EXPECT_EQ(EditableTextMesh::activeOne.get(), nullptr);
  EXPECT_FALSE(Input::textInputActive());
  script.TypeAt(Time::frameCount + 1, "x");
  Step();
  EXPECT_EQ(e->text(), "abc");  // no editing while disabled
  e->gameObject()->SetActive(true);
  // Enabling the object picks editing up again without another SetActive on the component.
  EXPECT_TRUE(Input::textInputActive());
}

TEST_F(EditableTextMeshTest, TextPropertyAndCreate) {
  EditableTextMesh* e = Make("Field", "abc");
  // Five bytes but three characters; the caret goes to the end and previousText follows at once.
  e->SetText("\xC3\xA9t\xC3\xA9");
  EXPECT_EQ(e->insertAt, 3);  // characters, not bytes
  EXPECT_EQ(e->previousText, "\xC3\xA9t\xC3\xA9");
  EXPECT_EQ(e->textMesh->text, "\xC3\xA9t\xC3\xA9");

  // Without a TextMesh there is nowhere to keep text, so reading gives an empty string and writing
  // is dropped.
  auto* bare = GameObject::Create("NoMesh")->AddComponent<EditableTextMesh>();
  EXPECT_EQ(bare->text(), "");
  bare->SetText("x");  // nothing to write to
  EXPECT_EQ(bare->text(), "");

  e->escapable = false;
  // An object that already has the component gets the same one back, with escapable reset to true.
  EXPECT_EQ(EditableTextMesh::Create(e->textMesh.get()), e);
  EXPECT_TRUE(e->escapable);
  auto* plain = GameObject::Create("Plain")->AddComponent<TextMesh>();
  EditableTextMesh* made = EditableTextMesh::Create(plain);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->textMesh.get(), plain);
  EXPECT_THROW(EditableTextMesh::Create(nullptr), NullReferenceError);
}

}  // namespace
