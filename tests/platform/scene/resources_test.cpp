/*
 * Writes small asset files into the test's assets folder and loads them through Resources. A load
 * takes a path relative to that folder, finds the file with or without its extension, and builds
 * an object of the requested type from an image, a JSON asset or raw bytes. Results are cached, so
 * asking again returns the same object until it is destroyed or the engine is reset. Failed loads
 * return null and log the reason, and the tests read that log.
 */
#include "platform/scene/resources.h"

#include <gtest/gtest.h>

#include "platform/render/material.h"
#include "platform/render/sprite.h"
#include "platform/scene/text_asset.h"
#include "scene_test_util.h"

// An asset type whose loader a test registers, as a layer does for its own types.
class LoaderProbe : public Object {
 public:
  int size = 0;
  bool fromImage = false;
  bool gaveSize = false;
};
// Only size is registered as a field that JSON can fill. The two flags are set by the loader's own
// functions, which lets the test see which of them ran.
VLM_REGISTER(LoaderProbe, Object).Field("size", &LoaderProbe::size);

namespace {

class ResourcesTest : public SceneTest {};

TEST_F(ResourcesTest, ARegisteredLoaderReadsItsTypeListsImagesAndFinishesJsonAssets) {
  AssetLoader loader;
  // One loader serves both kinds of file. It decides by the content: bytes that do not look like
  // an image are handed to JsonAsset, which builds the object from its registered fields.
  loader.load = [](const AssetFile& file) -> Object* {
    std::vector<uint8_t> bytes;
    if (!file.ReadBytes(bytes)) return nullptr;
    if (!AssetFile::LooksLikeImage(bytes)) return file.JsonAsset(&TypeInfoOf<LoaderProbe>());
    const TypeInfo& type = TypeInfoOf<LoaderProbe>();
    auto* probe = static_cast<LoaderProbe*>(type.createObject());
    probe->SetTypeInfo(&type);
    // An object made by hand gets no name from JSON handling, so the loader takes it from the
    // file: "a" for probes/a.png.
    probe->name = file.Stem();
    probe->fromImage = true;
    return probe;
  };
  // Declares that image files count as this type, so that LoadAll includes a.png in its list.
  loader.takesImages = true;
  // Runs after a JSON asset has been filled. The has function tells whether the file wrote a
  // field, which the value cannot show: a missing size and a size of 0 both read as 0.
  loader.finishJson = [](Object* asset, const std::function<bool(const char*)>& has) {
    static_cast<LoaderProbe*>(asset)->gaveSize = has("size");
  };
  Resources::SetLoader(&TypeInfoOf<LoaderProbe>(), loader);

  WritePng("probes/a.png", 2, 2);
  Write("probes/b.json", R"({"type": "LoaderProbe", "size": 3})");
  Write("probes/c.json", R"({"type": "LoaderProbe"})");
  // This file has no "type" of LoaderProbe, and the text file after it is neither image nor JSON,
  // so LoadAll must pass over both.
  Write("probes/d.json", R"({"objects": []})");
  Write("probes/e.txt", "not a probe");
  std::vector<LoaderProbe*> all = Resources::LoadAll<LoaderProbe>("probes");
  // The results follow the file names, a, b and c, which the indexed checks below depend on.
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[0]->name, "a");
  EXPECT_TRUE(all[0]->fromImage);
  EXPECT_EQ(all[1]->size, 3);
  EXPECT_TRUE(all[1]->gaveSize);
  EXPECT_FALSE(all[2]->fromImage);
  EXPECT_FALSE(all[2]->gaveSize);
  // An untyped load of an image still gives a texture: that is the render layer's loader.
  EXPECT_NE(dynamic_cast<Texture2D*>(Resources::Load("probes/a.png", nullptr)), nullptr);
}

TEST_F(ResourcesTest, TextureFromPngKeepsBottomRowFirstAndIsCachedByPath) {
  WritePng("art/flag.png", 4, 3);
  auto* tex = Resources::Load<Texture2D>("art/flag");  // extension optional
  ASSERT_NE(tex, nullptr);
  EXPECT_EQ(tex->width(), 4);
  EXPECT_EQ(tex->height(), 3);
  EXPECT_EQ(tex->name, "flag");
  // The file's top row is red; in the texture it is the last row.
  EXPECT_EQ(tex->GetPixel32(2, 2), Color32(255, 20, 0, 255));
  // The file's bottom row is blue and becomes row 0 of the texture.
  EXPECT_EQ(tex->GetPixel32(2, 0), Color32(0, 20, 255, 255));
  EXPECT_EQ(Resources::Load<Texture2D>("art/flag"), tex);
  // The path comes back without its extension.
  EXPECT_EQ(Resources::PathOf(tex), "art/flag");

  // Destroyed: the next request loads it again.
  Object::Destroy(tex);
  // A frame runs after Destroy before the path is requested again.
  Step();
  auto* again = Resources::Load<Texture2D>("art/flag.png");
  ASSERT_NE(again, nullptr);
  // Reading the height shows that the new object is usable. Comparing it with the old pointer
  // would prove nothing, as freed memory can be handed out again at the same address.
  EXPECT_EQ(again->height(), 3);
}

TEST_F(ResourcesTest, EngineResetFreesCachedAssetsAndTheyReload) {
  WritePng("art/flag.png", 2, 2);
  Write("prefabs/thing.json", R"({"objects": [{"name": "Thing"}]})");
  // The Ref handles do not keep their objects alive. They turn false once the object is gone,
  // which makes them usable after the reset where a raw pointer would dangle.
  Ref<Texture2D> tex(Resources::Load<Texture2D>("art/flag"));
  Ref<GameObject> tmpl(Resources::Load<GameObject>("prefabs/thing"));
  ASSERT_TRUE(tex);
  ASSERT_TRUE(tmpl);
  Engine::Reset();
  // The assets folder is set again after the reset so that the loads below can find their files.
  Application::SetAssetsPath(assets);
  EXPECT_FALSE(tex);
  EXPECT_FALSE(tmpl);
  EXPECT_NE(Resources::Load<Texture2D>("art/flag"), nullptr);
  EXPECT_NE(Resources::Load<GameObject>("prefabs/thing"), nullptr);
}

TEST_F(ResourcesTest, SpriteFromImageCoversItWithCentrePivotOrFromASpriteAsset) {
  WritePng("art/ball.png", 40, 20);
  auto* s = Resources::Load<Sprite>("art/ball");
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->rect, Rect(0, 0, 40, 20));
  EXPECT_EQ(s->pivot, Vector2(20, 10));
  // One path serves two types. Loaded as a Sprite it gives a sprite over the whole image, and that
  // sprite shares the texture which a Texture2D load returns.
  EXPECT_EQ(s->texture.get(), Resources::Load<Texture2D>("art/ball"));
  Bounds b = s->bounds();
  EXPECT_EQ(b.center, Vector3(0, 0, 0));
  // 40 x 20 pixels at the default 100 per unit.
  EXPECT_EQ(b.size(), Vector3(0.4f, 0.2f, 0));

  Write(
      "art/ball_left.json",
      R"({"type": "Sprite", "texture": {"asset": "art/ball"}, "rect": [0, 0, 20, 20], "pivot": [0, 0],
            "pixelsPerUnit": 10})");
  auto* left = Resources::Load<Sprite>("art/ball_left");
  ASSERT_NE(left, nullptr);
  EXPECT_EQ(left->texture.get(), s->texture.get());
  Bounds lb = left->bounds();
  // At 10 pixels per unit the 20 x 20 rectangle is 2 x 2 units. With the pivot in its corner it
  // spans 0 to 2, so its centre is at 1.
  EXPECT_EQ(lb.center, Vector3(1, 1, 0));  // pivot at the lower-left corner
  EXPECT_EQ(lb.size(), Vector3(2, 2, 0));
}

TEST_F(ResourcesTest, RegisteredTypesLoadFromJsonAssetsThroughReflection) {
  WritePng("art/batter.png", 2, 2);
  // The file mixes the accepted forms: colours as number lists or as a hex string, and the same
  // image named with and without its extension.
  Write("materials/kit.json",
        R"({"type": "Material", "shaderName": "Sprites/Kit", "color": [1, 1, 1, 0.5],
     "mainTexture": {"asset": "art/batter.png"}, "renderQueue": 3100,
     "colors": [{"name": "_Primary", "value": [1, 0, 0, 1]}, {"name": "_Skin", "value": "#804020"}],
     "floats": [{"name": "_Speed", "value": 2.5}],
     "textures": [{"name": "_Mask", "value": {"asset": "art/batter"}, "scale": [2, 2]}]})");
  auto* m = Resources::Load<Material>("materials/kit");
  // On failure the captured log is printed, since the loader's reason is there and not in the null
  // pointer.
  ASSERT_NE(m, nullptr) << ::testing::PrintToString(log.Lines());
  EXPECT_EQ(m->name, "kit");
  EXPECT_EQ(m->shaderName, "Sprites/Kit");
  EXPECT_EQ(m->GetColor("_Color"), Color(1, 1, 1, 0.5f));
  EXPECT_EQ(m->GetColor("_Primary"), Color(1, 0, 0, 1));
  EXPECT_EQ(Color32(m->GetColor("_Skin")), Color32(0x80, 0x40, 0x20, 255));
  EXPECT_FLOAT_EQ(m->GetFloat("_Speed"), 2.5f);
  EXPECT_EQ(m->GetTexture("_MainTex"), Resources::Load<Texture2D>("art/batter"));
  // "art/batter.png" and "art/batter" must lead to one cached texture, not two copies.
  EXPECT_EQ(m->GetTexture("_Mask"), m->mainTexture.get());
  EXPECT_EQ(m->GetTextureScale("_Mask"), Vector2(2, 2));
  EXPECT_EQ(m->renderQueue, 3100);
  // Loaded as any Object, the file's type decides.
  EXPECT_NE(dynamic_cast<Material*>(Resources::Load("materials/kit", nullptr)), nullptr);
}

TEST_F(ResourcesTest, TextAssetFromAnyFile) {
  Write("teams/names.txt", "India\nAustralia\n");
  auto* t = Resources::Load<TextAsset>("teams/names");
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->text, "India\nAustralia\n");
  // "India" and its line break are 6 bytes and "Australia" with its own is 10, so the file is kept
  // whole, with no line break changed or dropped.
  EXPECT_EQ(t->bytes.size(), 16u);
  WritePng("art/x.png", 1, 1);
  auto* png = Resources::Load<TextAsset>("art/x.png");
  ASSERT_NE(png, nullptr);
  // Any file can be read as a TextAsset, and an image is then left undecoded. The second byte of
  // every PNG file is the letter P.
  EXPECT_EQ(png->bytes[1], 'P');
}

// One failing load: the file to write, the path and type to request, and the pieces of text that
// must all appear in the single error line.
struct BadAsset {
  const char* label;
  const char* file;  // written under the assets folder, or nullptr for none
  const char* content;
  const char* load;
  const TypeInfo* type;
  std::vector<std::string> parts;
};

TEST_F(ResourcesTest, FailuresLogThePathAndTheReasonAndReturnNull) {
  // The order matters: the sprite case refers to art/bad.png, which the case before it has
  // written. The other JSON cases check that the message leads to the exact place, by line and
  // column for bad syntax and by field path, such as colors[0].value, for a bad value.
  const BadAsset cases[] = {
      {"missing",
       nullptr,
       nullptr,
       "art/none",
       &TypeInfoOf<Texture2D>(),
       {"Resources: cannot load \"art/none\" as Texture2D", "no such file"}},
      {"damaged png",
       "art/bad.png",
       "\x89PNG\r\n\x1a\n garbage",
       "art/bad",
       &TypeInfoOf<Texture2D>(),
       {"\"art/bad\" as Texture2D", "damaged"}},
      // The damaged image is named, not only the asset that refers to it.
      {"sprite over the damaged png",
       "art/over_bad.json",
       R"({"type": "Sprite", "texture": {"asset": "art/bad.png"}})",
       "art/over_bad",
       &TypeInfoOf<Sprite>(),
       {"texture.asset: expected Texture2D asset, got art/bad.png: ", "damaged"}},
      {"bad json",
       "materials/m.json",
       "{\"type\": \"Material\",\n \"color\": [1,}",
       "materials/m",
       &TypeInfoOf<Material>(),
       {"materials/m.json: line 2, column"}},
      {"bad field",
       "materials/m2.json",
       R"({"type": "Material", "colour": [1, 1, 1]})",
       "materials/m2",
       &TypeInfoOf<Material>(),
       {"materials/m2.json: colour: unknown field of Material"}},
      {"bad value",
       "materials/m3.json",
       R"({"type": "Material", "colors": [{"name": "_P", "value": "red"}]})",
       "materials/m3",
       &TypeInfoOf<Material>(),
       {"materials/m3.json: colors[0].value: expected colour"}},
      {"wrong type",
       "materials/m4.json",
       R"({"type": "Sprite"})",
       "materials/m4",
       &TypeInfoOf<Material>(),
       {"materials/m4.json: type: expected Material, got Sprite"}},
      {"scene ref in asset",
       "materials/m5.json",
       R"({"type": "Material", "mainTexture": {"ref": "x"}})",
       "materials/m5",
       &TypeInfoOf<Material>(),
       {"mainTexture.ref: expected asset reference"}},
      {"self reference",
       "art/loop.json",
       R"({"type": "Sprite", "texture": {"asset": "art/loop.json"}})",
       "art/loop",
       &TypeInfoOf<Sprite>(),
       {"texture.asset: expected Texture2D asset"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    if (c.file) Write(c.file, c.content);
    // Clears what earlier cases logged, so that the count below covers this load alone.
    log.Clear();
    // Compared after the load: a failure partway through must not leave a half-built object
    // behind.
    size_t live = LiveObjects();
    EXPECT_EQ(Resources::Load(c.load, c.type), nullptr);
    // Exactly one error, even when the cause lies in a second file that the asset refers to. Being
    // an assertion, it also guarantees that there is a last entry to read below.
    ASSERT_EQ(log.Count(LogLevel::Error), 1) << ::testing::PrintToString(log.Lines());
    std::string line = log.entries().back().text;
    for (const auto& part : c.parts)
      EXPECT_NE(line.find(part), std::string::npos) << line << "\n  lacks: " << part;
    EXPECT_EQ(LiveObjects(), live);
  }
}

TEST_F(ResourcesTest, PathsStayInsideTheAssetsFolder) {
  // The file really exists, so a null result has to come from the path check and not from a
  // missing file.
  std::string outside = (dataDir / "secret.txt").string();
  ASSERT_TRUE(FileIO::WriteAllText(outside, "outside"));
  // A path is judged by where its parts lead, not by how it starts: "art/../../secret.txt" goes
  // down one level and up two. The last entry gives its length explicitly, as a plain C string
  // would end at the zero byte.
  const std::pair<std::string, const char*> refused[] = {
      {"../secret.txt", "\"../secret.txt\" reaches outside the assets folder"},
      {"art/../../secret.txt", "reaches outside the assets folder"},
      {"./../secret", "reaches outside the assets folder"},
      {outside, "absolute path"},
      {"/etc/passwd", "absolute path \"/etc/passwd\""},
      {"", "empty asset path"},
      {std::string("art\0x", 5), "NUL"},
  };
  for (const auto& [path, reason] : refused) {
    SCOPED_TRACE(path);
    log.Clear();
    EXPECT_EQ(Resources::Load(path, &TypeInfoOf<TextAsset>()), nullptr);
    // The untyped load must refuse the same paths as the typed one.
    EXPECT_EQ(Resources::Load(path, nullptr), nullptr);
    EXPECT_TRUE(log.Contains(reason, LogLevel::Error)) << ::testing::PrintToString(log.Lines());
  }

  // Inside the folder, "." and ".." parts are normalised away: one asset, one cache entry.
  Write("art/note.txt", "inside");
  auto* note = Resources::Load<TextAsset>("art/note.txt");
  ASSERT_NE(note, nullptr);
  // Empty and "." parts drop out and "x/.." cancels, leaving art/note.txt. The folder x was never
  // created, so the parts are resolved as text.
  EXPECT_EQ(Resources::Load<TextAsset>("./art//x/../note.txt"), note);
  EXPECT_EQ(Resources::InsideAssets("a/./b/../c", nullptr), "a/c");
}

TEST_F(ResourcesTest, LoadAllPicksTheFilesOfTheType) {
  WritePng("art/a.png", 1, 1);
  WritePng("art/b.png", 2, 2);
  Write("art/readme.txt", "not art");
  Write("art/a_sprite.json", R"({"type": "Sprite", "texture": {"asset": "art/a"}})");
  Write("art/m.json", R"({"type": "Material"})");
  auto textures = Resources::LoadAll<Texture2D>("art");
  ASSERT_EQ(textures.size(), 2u);
  EXPECT_EQ(textures[1]->width(), 2);
  // Each of the two images counts as a sprite, and the JSON sprite is the third.
  EXPECT_EQ(Resources::LoadAll<Sprite>("art").size(), 3u);
  EXPECT_EQ(Resources::LoadAll<Material>("art").size(), 1u);
  // Files of other types are passed over in silence: not matching the requested type is no error
  // in LoadAll, though it is in a direct Load.
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

}  // namespace
