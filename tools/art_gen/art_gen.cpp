/*
 * Renders the game's pictures in memory, describes them in a JSON manifest and puts the result on
 * disk. RenderArt queues one job for each sheet or sprite, and every job fills only its own slots
 * in lists sized beforehand, so the threads need no lock. Once the jobs are done it cuts the field
 * picture into tiles and writes the manifest, which needs the sizes and the camera that the jobs
 * had in hand. WriteArt is a separate step that takes the finished list and touches only files
 * whose bytes differ.
 */
#include "art_gen.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <iterator>
#include <sstream>
#include <stdexcept>

#include "canvas.h"
#include "effects.h"
#include "figures.h"
#include "scenery.h"

namespace artgen {

namespace {

// The field picture's tiles across and down.
constexpr int kGroundColumns = 3, kGroundRows = 3;

// Prints up to four decimals without padding: 0.5 becomes "0.5000" and then "0.5".
std::string Num(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.4f", v);
  std::string s = buf;
  while (s.back() == '0') s.pop_back();
  // The point stops the loop above, so whole numbers keep their own zeros: 100 goes from
  // "100.0000" to "100." and then "100".
  if (s.back() == '.') s.pop_back();
  // A tiny negative such as -0.00001 rounds to "-0.0000" and is trimmed to "-0".
  if (s == "-0") s = "0";
  return s;
}

std::string Rect(int x, int y, int w, int h) {
  std::ostringstream o;
  o << "[" << x << ", " << y << ", " << w << ", " << h << "]";
  return o.str();
}

// Keeps the raw pixels beside the PNG bytes, because the field picture is cut into tiles from them
// later.
ArtFile Picture(const std::string& name, const Canvas& c) {
  ArtFile f;
  f.name = name;
  f.width = c.Width(), f.height = c.Height();
  f.rgba = c.ToRgba8();
  f.bytes = EncodePng(f.width, f.height, f.rgba);
  return f;
}

// Frame rectangles use the engine's sprite convention: origin at the bottom-left of the image.
void WriteSheet(std::ostringstream& o, const SheetArt& s) {
  int h = s.image.Height();
  o << "    {\n      \"file\": \"" << s.file << "\",\n"
    << "      \"width\": " << s.image.Width() << ", \"height\": " << h << ",\n"
    << "      \"frameWidth\": " << s.frameWidth << ", \"frameHeight\": " << s.frameHeight << ",\n"
    << "      \"pivot\": [0.5, 0],\n      \"recolour\": true,\n      \"animations\": [\n";
  for (size_t r = 0; r < s.animations.size(); r++) {
    const AnimationInfo& a = s.animations[r];
    // Animations run from the top of the picture down while y counts from the bottom. With five
    // rows of 192 the height is 960, so the first row starts at 768 and the last at 0.
    int y = h - static_cast<int>(r + 1) * s.frameHeight;
    o << "        {\"name\": \"" << a.name << "\", \"loop\": " << (a.loop ? "true" : "false");
    // Without an event name the event frame is left out, whatever its value.
    if (!a.eventName.empty()) o << ", \"" << a.eventName << "\": " << a.eventFrame;
    o << ",\n         \"frames\": [";
    // Only real frames are listed; a row shorter than the widest one leaves blank cells at its
    // right end.
    for (int i = 0; i < a.frameCount; i++) {
      if (i) o << ", ";
      o << Rect(i * s.frameWidth, y, s.frameWidth, s.frameHeight);
    }
    o << "]}" << (r + 1 < s.animations.size() ? "," : "") << "\n";
  }
  o << "      ]\n    }";
}

// One manifest line for a single picture. The size starts at 0 and is filled in by the job that
// draws it.
struct SpriteEntry {
  std::string file;
  int w, h;
  double px, py;
  bool recolour;
  int border;  // nine-slice border in pixels, 0 when the picture does not stretch
};

}  // namespace

// The result holds the 3 sheets, the 12 sprites, the 9 field tiles and the manifest, in that
// order.
std::vector<ArtFile> RenderArt() {
  // Pictures are independent, so they render side by side; the output stays the same.
  std::vector<SheetArt> sheets(3);
  // The field job gets the address of this camera, so the manifest may read it only after the jobs
  // have finished.
  GroundCamera camera;
  // The position in this list is the number given to spriteJob below. An entry put in the middle
  // shifts those numbers, and also the 3 that picks the field picture for tiling.
  std::vector<SpriteEntry> sprites = {{"ball.png", 0, 0, 0.5, 0.5, false, 0},
                                      {"stumps.png", 0, 0, 0.5, 0, false, 0},
                                      {"stumps_hit.png", 0, 0, 0.5, 0, false, 0},
                                      {"ground.png", 0, 0, 0.5, 0.5, false, 0},
                                      {"ui_panel.png", 0, 0, 0.5, 0.5, false, 28},
                                      {"ui_button.png", 0, 0, 0.5, 0.5, false, 24},
                                      {"ui_button_pressed.png", 0, 0, 0.5, 0.5, false, 24},
                                      {"kit.png", 0, 0, 0.5, 0.5, true, 0},
                                      {"splash.png", 0, 0, 0.5, 0.5, false, 0},
                                      {"flags.png", 0, 0, 0.5, 0.5, false, 0},
                                      {"dust.png", 0, 0, 0.5, 0.2, false, 0},
                                      {"cloud.png", 0, 0, 0.5, 0.5, false, 0}};
  // Sized in full before a thread starts, so no element moves while jobs write to their slots.
  std::vector<ArtFile> files(sheets.size() + sprites.size());
  std::vector<std::function<void()>> jobs;
  // The index and the function are captured by value, since they are parameters that are gone by
  // the time the job runs; the lists outlive it and go by reference.
  auto sheetJob = [&](size_t i, SheetArt (*make)()) {
    jobs.push_back([&, i, make] {
      sheets[i] = make();
      files[i] = Picture(sheets[i].file, sheets[i].image);
    });
  };
  sheetJob(0, MakeBatterSheet);
  sheetJob(1, MakeBowlerSheet);
  sheetJob(2, MakeFielderSheet);
  auto spriteJob = [&](size_t i, std::function<Canvas()> make) {
    jobs.push_back([&, i, make] {
      Canvas c = make();
      sprites[i].w = c.Width(), sprites[i].h = c.Height();
      // Sprites follow the sheets, so sprite 3 lands in slot 6.
      files[sheets.size() + i] = Picture(sprites[i].file, c);
    });
  };
  spriteJob(0, MakeBall);
  spriteJob(1, [] { return MakeStumps(false); });
  spriteJob(2, [] { return MakeStumps(true); });
  spriteJob(3, [&camera] { return MakeGround(2562, 1794, 2700, &camera); });
  spriteJob(4, MakePanel);
  spriteJob(5, [] { return MakeButton(false); });
  spriteJob(6, [] { return MakeButton(true); });
  spriteJob(7, MakeKit);
  spriteJob(8, MakeSplash);
  spriteJob(9, MakeFlags);
  spriteJob(10, MakeDust);
  spriteJob(11, MakeCloud);
  std::vector<std::future<void>> running;
  // The async policy makes the jobs run at once on other threads; a deferred one would wait for
  // get() and run them one by one.
  for (auto& job : jobs) running.push_back(std::async(std::launch::async, job));
  // Waits for a job and rethrows what it threw. The futures are destroyed before the lists the
  // jobs write to, and their destructors wait for jobs still running.
  for (auto& r : running) r.get();

  // The field picture again in tiles: a long lens sees a few of them, each drawn whole. Rows
  // of tiles count from the top, as the picture's rows do.
  {
    const ArtFile ground = files[sheets.size() + 3];  // a copy: the list grows below
    // A field of 2562 by 1794 gives tiles of 854 by 598. The sizes must divide evenly, or the last
    // columns or rows of pixels would be in no tile.
    const int tileW = ground.width / kGroundColumns, tileH = ground.height / kGroundRows;
    for (int r = 0; r < kGroundRows; r++)
      for (int c = 0; c < kGroundColumns; c++) {
        ArtFile f;
        f.name = "ground_" + std::to_string(r) + "_" + std::to_string(c) + ".png";
        f.width = tileW, f.height = tileH;
        f.rgba.resize(static_cast<size_t>(tileW) * tileH * 4);
        for (int y = 0; y < tileH; y++) {
          // Steps down whole picture rows, then across to the tile. Tile row 1, column 2 starts
          // 598 rows down and 1708 pixels in, at 4 bytes a pixel.
          const uint8_t* from =
              &ground.rgba[((static_cast<size_t>(r) * tileH + y) * ground.width + c * tileW) * 4];
          std::copy(from, from + tileW * 4, &f.rgba[static_cast<size_t>(y) * tileW * 4]);
        }
        f.bytes = EncodePng(f.width, f.height, f.rgba);
        files.push_back(std::move(f));
      }
  }

  std::ostringstream o;
  o << "{\n  \"keyColours\": {\"primary\": \"(k, 0, k)\", \"secondary\": \"(0, k, k)\", "
       "\"skin\": \"(k, k/2, 0)\"},\n  \"sheets\": [\n";
  for (size_t i = 0; i < sheets.size(); i++) {
    WriteSheet(o, sheets[i]);
    o << (i + 1 < sheets.size() ? ",\n" : "\n");
  }
  o << "  ],\n  \"sprites\": [\n";
  for (size_t i = 0; i < sprites.size(); i++) {
    const SpriteEntry& s = sprites[i];
    o << "    {\"file\": \"" << s.file << "\", \"width\": " << s.w << ", \"height\": " << s.h
      << ", \"rect\": " << Rect(0, 0, s.w, s.h) << ", \"pivot\": [" << Num(s.px) << ", "
      << Num(s.py) << "], \"recolour\": " << (s.recolour ? "true" : "false");
    if (s.border)
      o << ", \"border\": [" << s.border << ", " << s.border << ", " << s.border << ", " << s.border
        << "]";
    o << "}" << (i + 1 < sprites.size() ? "," : "") << "\n";
  }
  o << "  ],\n  \"ground\": {\"file\": \"ground.png\", \"camY\": " << Num(camera.camY)
    << ", \"camZ\": " << Num(camera.camZ) << ", \"pitchDeg\": " << Num(camera.pitchDeg)
    << ", \"focal\": " << Num(camera.focal) << ", \"columns\": " << kGroundColumns
    << ", \"rows\": " << kGroundRows << ", \"tiles\": [";
  // The sum of row and column is 0 only for the first tile, which has no comma before it. The
  // names must match those given to the tiles above.
  for (int r = 0; r < kGroundRows; r++)
    for (int c = 0; c < kGroundColumns; c++)
      o << (r + c ? ", " : "") << "\"ground_" << r << "_" << c << ".png\"";
  o << "]}\n}\n";
  ArtFile manifest;
  manifest.name = "art.json";
  std::string text = o.str();
  manifest.bytes.assign(text.begin(), text.end());
  files.push_back(std::move(manifest));
  return files;
}

int WriteArt(const std::string& dir, const std::vector<ArtFile>& files) {
  namespace fs = std::filesystem;
  // The filesystem calls report through this code instead of throwing, so that the message can
  // name the path.
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (ec) throw std::runtime_error("cannot create " + dir + ": " + ec.message());
  int changed = 0;
  for (const ArtFile& f : files) {
    fs::path path = fs::path(dir) / f.name;
    {
      std::ifstream in(path, std::ios::binary);
      if (in) {
        std::vector<uint8_t> old((std::istreambuf_iterator<char>(in)),
                                 std::istreambuf_iterator<char>());
        // An unchanged file keeps its modification time. Leaving here also closes the reader.
        if (old == f.bytes) continue;
      }
    }
    // Write beside the target and rename, so a reader never sees a torn file.
    fs::path tmp = path;
    // The name is extended in the same folder, as in "ball.png.tmp", so the rename stays within
    // one file system.
    tmp += ".tmp";
    {
      std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
      out.write(reinterpret_cast<const char*>(f.bytes.data()),
                static_cast<std::streamsize>(f.bytes.size()));
      if (!out) throw std::runtime_error("cannot write " + tmp.string());
    }
    // The scope above has closed the stream by now, so its buffered bytes are handed over before
    // the file takes its final name.
    fs::rename(tmp, path, ec);
    if (ec) throw std::runtime_error("cannot replace " + path.string() + ": " + ec.message());
    changed++;
  }
  return changed;
}

}  // namespace artgen
