// The web build in headless Chromium, driven as a player would: the menu's pixels beside the
// native renderer's picture of it, a team and Quick Match clicked, keys and a touch swinging, a
// preference kept across a reload, both ways of the page bridge, the canvas following the
// window, and a console without errors. Prints the figures (download size, time to the menu,
// frame cost) and "browser: N passed, N failed".
//   node web/browser_test.js PAGE_DIR NATIVE_MENU_PNG
"use strict";
const fs = require("fs");
const http = require("http");
const os = require("os");
const path = require("path");
const zlib = require("zlib");
const { chromium } = require("playwright-core");

const [pageDir, nativeMenuPng] = process.argv.slice(2);
if (!pageDir || !nativeMenuPng) {
  console.error("usage: node web/browser_test.js PAGE_DIR NATIVE_MENU_PNG");
  process.exit(2);
}
const W = 960;
const H = 540;

// --- PNG decoding (8-bit RGB or RGBA, not interlaced: what Chromium and the game write) ---
function decodePng(buf) {
  if (buf.readUInt32BE(0) !== 0x89504e47) throw new Error("not a PNG");
  let pos = 8;
  let width = 0, height = 0, colourType = 0;
  const idat = [];
  while (pos < buf.length) {
    const len = buf.readUInt32BE(pos);
    const type = buf.toString("ascii", pos + 4, pos + 8);
    const data = buf.subarray(pos + 8, pos + 8 + len);
    if (type === "IHDR") {
      width = data.readUInt32BE(0);
      height = data.readUInt32BE(4);
      if (data[8] !== 8 || data[12] !== 0) throw new Error("unsupported PNG");
      colourType = data[9];
    } else if (type === "IDAT") {
      idat.push(data);
    }
    pos += 12 + len;
  }
  const channels = { 2: 3, 6: 4 }[colourType];
  if (!channels) throw new Error("unsupported PNG colour type " + colourType);
  const raw = zlib.inflateSync(Buffer.concat(idat));
  const stride = width * channels;
  const rgb = Buffer.alloc(width * height * 3);
  let prev = Buffer.alloc(stride);
  for (let y = 0; y < height; y++) {
    const filter = raw[y * (stride + 1)];
    const line = Buffer.from(raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1)));
    for (let i = 0; i < stride; i++) {
      const a = i >= channels ? line[i - channels] : 0;
      const b = prev[i];
      const c = i >= channels ? prev[i - channels] : 0;
      let p = 0;
      if (filter === 1) p = a;
      else if (filter === 2) p = b;
      else if (filter === 3) p = (a + b) >> 1;
      else if (filter === 4) {
        const pa = Math.abs(b - c), pb = Math.abs(a - c), pc = Math.abs(a + b - 2 * c);
        p = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      line[i] = (line[i] + p) & 255;
    }
    for (let x = 0; x < width; x++)
      for (let k = 0; k < 3; k++) rgb[(y * width + x) * 3 + k] = line[x * channels + k];
    prev = line;
  }
  return { width, height, rgb };
}

// Mean difference per channel and the share of pixels off by more than 48 in some channel.
function compare(a, b, box) {
  const [x0, y0, x1, y1] = box || [0, 0, a.width, a.height];
  let sum = 0, far = 0, n = 0;
  for (let y = y0; y < y1; y++)
    for (let x = x0; x < x1; x++) {
      const i = (y * a.width + x) * 3;
      let worst = 0;
      for (let k = 0; k < 3; k++) {
        const d = Math.abs(a.rgb[i + k] - b.rgb[i + k]);
        sum += d;
        worst = Math.max(worst, d);
      }
      if (worst > 48) far++;
      n++;
    }
  return { mean: sum / (3 * n), far: far / n };
}

// Share of the box's pixels near a colour.
function share(img, box, [r, g, b], tolerance = 40) {
  const [x0, y0, x1, y1] = box;
  let hits = 0;
  for (let y = y0; y < y1; y++)
    for (let x = x0; x < x1; x++) {
      const i = (y * img.width + x) * 3;
      if (Math.abs(img.rgb[i] - r) <= tolerance && Math.abs(img.rgb[i + 1] - g) <= tolerance &&
          Math.abs(img.rgb[i + 2] - b) <= tolerance)
        hits++;
    }
  return hits / ((x1 - x0) * (y1 - y0));
}

// --- a static server for the page, on a free loopback port ---
const types = { ".html": "text/html", ".js": "text/javascript", ".wasm": "application/wasm",
                ".data": "application/octet-stream", ".png": "image/png" };
function serve(dir) {
  const server = http.createServer((req, res) => {
    const name = decodeURIComponent(new URL(req.url, "http://x").pathname);
    const file = path.join(dir, name === "/" ? "index.html" : path.normalize(name));
    if (!file.startsWith(dir) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      res.writeHead(404);
      res.end();
      return;
    }
    res.writeHead(200, { "Content-Type": types[path.extname(file)] || "application/octet-stream",
                         "Cache-Control": "no-store" });
    fs.createReadStream(file).pipe(res);
  });
  return new Promise((resolve) => server.listen(0, "127.0.0.1", () => resolve(server)));
}

// --- the run ---
let passed = 0, failed = 0;
function check(what, ok, detail) {
  if (ok) passed++;
  else failed++;
  console.log(`${ok ? "ok  " : "FAIL"} ${what}${detail ? ": " + detail : ""}`);
}

// Where things are on the menu at 960 x 540.
const at = { language: [429, 40], thirdTeam: [432, 233], quickMatch: [335, 98] };
const regions = {
  // The picked team's name beside "Choose your team:".
  teamName: [484, 170, 700, 197],
  // The language button's label.
  language: [386, 26, 474, 54],
  // The batting order's table.
  battingOrder: [90, 235, 860, 480],
};
const white = [250, 250, 250];

async function main() {
  const dir = path.resolve(pageDir);
  const server = await serve(dir);
  const url = `http://127.0.0.1:${server.address().port}/?arg=--verbose`;
  const browser = await chromium.launch({
    executablePath: "/usr/bin/chromium",
    args: ["--no-sandbox", "--enable-unsafe-swiftshader", "--use-angle=swiftshader",
           "--disable-background-networking", "--disable-component-update", "--disable-sync"],
  });
  const context = await browser.newContext({ viewport: { width: W, height: H }, hasTouch: true });
  const page = await context.newPage();
  const errors = [];
  const lines = [];
  page.on("console", (m) => {
    lines.push(m.text());
    // The game logs its advert's load at error level on purpose: that one line is expected.
    if (m.type() === "error" && m.text() !== "[error] Tavrin INTER ad loaded")
      errors.push(m.text());
  });
  page.on("pageerror", (e) => errors.push(String(e)));
  // Each animation-frame callback timed: the game's frame runs in one.
  await page.addInitScript(() => {
    window.frameMs = [];
    const raf = window.requestAnimationFrame.bind(window);
    window.requestAnimationFrame = (fn) => raf((t) => {
      const start = performance.now();
      fn(t);
      if (window.timeFrames) window.frameMs.push(performance.now() - start);
    });
  });
  const logged = (text, from) => lines.slice(from).some((l) => l.includes(text));
  const waitLog = async (text, from, ms = 15000) => {
    for (const end = Date.now() + ms; Date.now() < end; await page.waitForTimeout(50))
      if (logged(text, from)) return true;
    return false;
  };
  const shot = async () => decodePng(await page.screenshot());
  const menuShown = () => page.waitForFunction(
      () => window.cricket.scenes.some((s) => s.name === "match" && s.shownAt), null,
      { timeout: 60000 });

  await page.goto(url);
  await menuShown();
  const scenes = await page.evaluate(() => window.cricket.scenes);
  const firstMenuMs = scenes.find((s) => s.name === "match").shownAt;
  const firstFrameMs = scenes[0].shownAt;
  check("the game's scripts tell the page each scene", scenes.map((s) => s.name).join() ===
        "splash,match", JSON.stringify(scenes.map((s) => s.name)));
  await page.waitForTimeout(1000);

  const menu = await shot();
  const native = decodePng(fs.readFileSync(nativeMenuPng));
  const same = compare(menu, native);
  check("the menu is drawn as the native renderer draws it", same.mean < 8 && same.far < 0.05,
        `mean difference ${same.mean.toFixed(2)}, ${(100 * same.far).toFixed(2)}% of pixels far off`);
  check("the menu's language button reads English", share(menu, regions.language, white) > 0.08);

  // A preference: the language, changed by a click, kept across a reload.
  const syncs = await page.evaluate(() => Module.cricketStorageSyncs);
  await page.mouse.click(...at.language);
  await page.waitForFunction((n) => Module.cricketStorageSyncs > n, syncs, { timeout: 10000 });
  await page.waitForTimeout(300);
  const chosen = await shot();
  const changed = compare(chosen, menu, regions.language);
  check("a click on the language button changes it", changed.mean > 10,
        `label difference ${changed.mean.toFixed(1)}`);
  await page.reload();
  await menuShown();
  await page.waitForTimeout(1000);
  const reloaded = await shot();
  const kept = compare(reloaded, chosen, regions.language);
  check("the chosen language is there after a reload", kept.mean < 4,
        `label difference ${kept.mean.toFixed(1)}`);

  // The page's messages: to a named object, and to one that is not there.
  const from = lines.length;
  const delivered = await page.evaluate(() => window.cricket.send("LanguageButton", "NextLanguage", ""));
  await page.waitForTimeout(300);
  const next = compare(await shot(), reloaded, regions.language);
  check("a page message reaches the named object", delivered === 1 && next.mean > 10,
        `returned ${delivered}, label difference ${next.mean.toFixed(1)}`);
  const missing = await page.evaluate(() => window.cricket.send("Nobody", "Ping", ""));
  check("a page message for a missing object is refused with a warning",
        missing === 0 && logged("Ping for Nobody", from));
  // Back to the first language, so that the rest reads as before.
  for (let i = 0; i < 12 && compare(await shot(), menu, regions.language).mean > 4; i++) {
    await page.evaluate(() => window.cricket.send("LanguageButton", "NextLanguage", ""));
    await page.waitForTimeout(200);
  }

  // The canvas follows the window.
  await page.setViewportSize({ width: 800, height: 450 });
  await page.waitForTimeout(500);
  const size = await page.evaluate(() => [canvas.width, canvas.height, devicePixelRatio]);
  check("the canvas resizes with the window", size[0] === 800 * size[2] && size[1] === 450 * size[2],
        JSON.stringify(size));
  await page.setViewportSize({ width: W, height: H });
  await page.waitForTimeout(500);

  // A team, then Quick Match: the batting order comes up.
  const before = await shot();
  await page.mouse.click(...at.thirdTeam);
  await page.waitForTimeout(300);
  const picked = await shot();
  const renamed = compare(picked, before, regions.teamName);
  check("a click on a team picks it (its name shows)", renamed.mean > 10 &&
        share(picked, regions.teamName, white) > 0.03, `name difference ${renamed.mean.toFixed(1)}`);
  await page.mouse.click(...at.quickMatch);
  await page.waitForTimeout(1500);
  const order = await shot();
  if (process.env.WEB_TEST_PICTURES) fs.writeFileSync(path.join(process.env.WEB_TEST_PICTURES, "order.png"), await page.screenshot());
  check("Quick Match starts a match (its batting order)", share(order, regions.battingOrder,
        white, 12) > 0.5);

  // A key past the batting order; the bowler lets go, and a key and a touch swing.
  let mark = lines.length;
  await page.keyboard.press("Space");
  const pitched = await waitLog("Bowler plays Pitch", mark);
  mark = lines.length;
  await page.keyboard.press("ArrowLeft");
  check("a key swings the bat", pitched && await waitLog("Batter plays SwingLeft", mark, 3000));
  // The next ball comes once a key has taken the game past the last one's result.
  mark = lines.length;
  for (let i = 0; i < 30 && !logged("Bowler plays Pitch", mark); i++) {
    await page.keyboard.press("Space");
    await waitLog("Bowler plays Pitch", mark, 1000);
  }
  mark = lines.length;
  await page.touchscreen.tap(855, 486);
  check("a touch on the Swing button swings", await waitLog("Batter plays SwingRight", mark, 3000));

  // One frame's cost while the match plays.
  await page.evaluate(() => { window.frameMs = []; window.timeFrames = true; });
  await page.waitForTimeout(3000);
  const ms = (await page.evaluate(() => window.frameMs)).sort((a, b) => a - b);
  check("no error on the console", errors.length === 0, errors.join(" | "));
  await browser.close();

  // A browser without WebGL gets a message instead of a blank page.
  const bare = await chromium.launch({ executablePath: "/usr/bin/chromium",
                                       args: ["--no-sandbox", "--disable-3d-apis"] });
  const plain = await bare.newPage();
  await plain.goto(url);
  const message = await plain.textContent("#status");
  check("without WebGL the page says so", /needs WebGL/.test(message), message);
  await bare.close();
  server.close();

  const gz = (f) => zlib.gzipSync(fs.readFileSync(path.join(dir, f))).length;
  const files = ["cricket.wasm", "cricket.data", "cricket.js", "index.html"];
  const total = files.reduce((n, f) => n + gz(f), 0);
  console.log(`figures: download ${(total / 1048576).toFixed(2)} MiB gzipped (` +
              files.map((f) => `${f} ${(gz(f) / 1024).toFixed(0)} KiB`).join(", ") + ")");
  console.log(`figures: first frame (the splash) ${firstFrameMs.toFixed(0)} ms, first menu frame ` +
              `${firstMenuMs.toFixed(0)} ms after the page started (the splash stays 1 s)`);
  if (ms.length)
    console.log(`figures: frame in the browser: median ${ms[ms.length >> 1].toFixed(2)} ms, ` +
                `90th percentile ${ms[Math.floor(ms.length * 0.9)].toFixed(2)} ms over ${ms.length} frames (${os.availableParallelism()} cores)`);
}

main().then(
    () => {
      console.log(`browser: ${passed} passed, ${failed} failed`);
      process.exit(failed ? 1 : 0);
    },
    (e) => {
      console.log(`FAIL ${e.stack || e}`);
      console.log(`browser: ${passed} passed, ${failed + 1} failed`);
      process.exit(1);
    });
