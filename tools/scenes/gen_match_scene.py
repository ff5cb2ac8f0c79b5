#!/usr/bin/env python3
"""Writes the match and splash scenes, the panel templates, the figures' sheets, the sprite and
material assets and the per-team kit pictures, from the generated art's manifest."""
import json, math, os, struct, sys, zlib

ROOT = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
A = os.path.join(ROOT, "assets")
# The art is generated into the build folder's assets (CRICKET_ART names another art/gen).
GEN = os.environ.get("CRICKET_ART") or os.path.join(ROOT, "build", "assets", "art", "gen")

def dump(rel, obj):
    p = os.path.join(A, rel)
    os.makedirs(os.path.dirname(p), exist_ok=True)
    with open(p, "w") as f:
        json.dump(obj, f, indent=1)
        f.write("\n")

try:
    with open(os.path.join(GEN, "art.json")) as f:
        ART = json.load(f)
except OSError:
    sys.exit(os.path.join(GEN, "art.json") + " is missing: build the 'art' target first")
SHEETS = {s["file"].split(".")[0]: s for s in ART["sheets"]}
SPRITES = {s["file"].split(".")[0]: s for s in ART["sprites"]}

def ref(i, comp=None):
    r = {"ref": i}
    if comp: r["component"] = comp
    return r

def asset(path):
    return {"asset": path}

# ---- colours of the interface ----
NAVY = [0.06, 0.10, 0.24, 0.92]
GOLD = [1.0, 0.83, 0.30, 1]
WHITE = [1, 1, 1, 1]
SOFT = [0.80, 0.86, 1.0, 1]

# ---- sprite assets cut from the generated pictures ----
def sprite_asset(rel, png, rect=None, pivot=None, ppu=100):
    o = {"type": "Sprite", "texture": asset("art/gen/" + png), "pixelsPerUnit": ppu}
    if rect: o["rect"] = list(rect)
    if pivot: o["pivot"] = list(pivot)
    dump(rel, o)
    return asset(rel)

# Nine-slice images: one bordered sprite each, drawn by a NinesliceMeshRenderer through a
# material per tint (the mesh's colour comes from its material).
def bordered(name, png):
    s = SPRITES[name]
    rel = "art/%s.sprite.json" % name
    o = {"type": "Sprite", "texture": asset("art/gen/" + png), "pixelsPerUnit": 100, "border": list(s["border"])}
    dump(rel, o)
    return {"sprite": asset(rel), "png": png, "width": s["width"], "border": s["border"][0], "materials": {}}

PANEL = bordered("ui_panel", "ui_panel.png")
BUTTON = bordered("ui_button", "ui_button.png")

def sliced_material(image, color):
    key = tuple(color)
    if key not in image["materials"]:
        stem = image["png"].split(".")[0]
        tag = "" if key == tuple(WHITE) else "_" + "".join("%02x" % round(255 * c) for c in color[:3])
        rel = "art/%s%s.material.json" % (stem, tag)
        dump(rel, {"type": "Material", "shaderName": "UI/Default", "mainTexture": asset("art/gen/" + image["png"]), "color": list(color)})
        image["materials"][key] = rel
    return asset(image["materials"][key])

BALL = sprite_asset("art/ball.sprite.json", "ball.png", pivot=(16, 16), ppu=110)
GROUND_D = 150.0  # distance of the backdrop from the camera
# The camera the field picture was drawn with (metres from the bowler's stumps, pixels).
G = ART["ground"]
# The field picture as one quad at GROUND_D, sized so that it fills the view as it was drawn.
def ground_tiles():
    """The field picture as tiles, each a rectangle of its own picture drawn whole, children of the
    backdrop; BackdropWindow draws those in view."""
    s = SPRITES["ground"]
    ppu = G["focal"] / GROUND_D
    hw, hh = 0.5 * s["width"] / ppu, 0.5 * s["height"] / ppu
    cols, rows = G["columns"], G["rows"]
    tw, th = 2 * hw / cols, 2 * hh / rows
    a, b = round(tw / 2, 4), round(th / 2, 4)
    quad = lambda y0, y1, v0, v1: {"type": "Mesh", "vertices": [[-a, y0, 0], [a, y0, 0], [-a, y1, 0], [a, y1, 0]],
                                   "uv": [[0.0, v0], [1.0, v0], [0.0, v1], [1.0, v1]], "triangles": [0, 2, 3, 0, 3, 1]}
    dump("art/ground_tile.mesh.json", quad(-b, b, 0.0, 1.0))
    # An upright window sees past the picture's top and bottom: its top row of sky goes on up
    # and its bottom row of grass on down.
    row = round(rows / float(s["height"]), 6)
    ext = round(hh, 4)
    dump("art/ground_tile_top.mesh.json", quad(b, round(b + ext, 4), 1.0 - row, 1.0))
    dump("art/ground_tile_bottom.mesh.json", quad(round(-b - ext, 4), -b, 0.0, row))
    tiles = []
    for r in range(rows):
        for c in range(cols):
            name = "ground_%d_%d" % (r, c)
            mat = "art/ground/%s.material.json" % name
            dump(mat, {"type": "Material", "shaderName": "Unlit/Texture", "mainTexture": asset("art/gen/%s.png" % name)})
            meshes = ["art/ground_tile.mesh.json"]
            if r == 0: meshes.append("art/ground_tile_top.mesh.json")
            if r == rows - 1: meshes.append("art/ground_tile_bottom.mesh.json")
            for k, mesh in enumerate(meshes):
                i = "groundTile%d_%d_%d" % (r, c, k)
                tiles.append(world(i, "Tile%d_%d_%d" % (r, c, k), (round(-hw + (c + 0.5) * tw, 4), round(hh - (r + 0.5) * th, 4), 0), [
                    {"type": "MeshFilter", "sharedMesh": asset(mesh)},
                    {"type": "MeshRenderer", "sharedMaterial": asset(mat)}], rot=None))
    return tiles
SPLASH = sprite_asset("art/splash.sprite.json", "splash.png")
stumpsNormal = sprite_asset("art/stumps_standing.sprite.json", "stumps.png", pivot=(24, 0), ppu=85)
stumpsHit = sprite_asset("art/stumps_hit.sprite.json", "stumps_hit.png", pivot=(48, 0), ppu=85)

# ---- UI helpers ----
def rect(amin, amax, omin=(0, 0), omax=(0, 0), pivot=None):
    r = {"anchorMin": list(amin), "anchorMax": list(amax), "offsetMin": list(omin), "offsetMax": list(omax)}
    if pivot: r["pivot"] = list(pivot)
    return r

full = rect((0, 0), (1, 1))
def band(y0, y1, x0=0.0, x1=1.0, inset=0):
    return rect((x0, y0), (x1, y1), (inset, inset), (-inset, -inset))

def ui(i, name, r, comps=(), children=(), active=True, **extra):
    o = {"id": i, "name": name, "rect": r, "components": list(comps)}
    if children: o["children"] = list(children)
    if not active: o["active"] = False
    o.update(extra)
    return o

def text(i, name, r, t="", size=28, align="MiddleCenter", color=WHITE, bold=False, active=True, comps=(), minsize=8):
    c = {"type": "Text", "text": t, "fontSize": size, "raycastTarget": False, "alignment": align,
         "color": color, "resizeTextForBestFit": True, "resizeTextMinSize": minsize, "resizeTextMaxSize": size,
         # One line that shrinks to fit: wrapped best-fit text can break inside a word.
         "horizontalOverflow": "Overflow"}
    if bold: c["fontStyle"] = "Bold"
    return ui(i, name, r, [c] + list(comps), active=active)

def nine(image, corner, color=WHITE):
    """A NinesliceMeshRenderer of a bordered image filling its element, `corner` pixels per corner."""
    return {"type": "NinesliceMeshRenderer", "sprite": image["sprite"], "material": sliced_material(image, color),
            # The whole image spans `scale` pixels, so its border of b pixels shows as `corner`.
            "scale": round(corner * image["width"] / image["border"], 4)}

def panel(i, name, r, children=(), active=True, color=WHITE, corner=14, comps=(), **extra):
    frame = ui(i + "Frame", "Frame", full, [nine(PANEL, corner, color)])
    return ui(i, name, r, [{"type": "Image", "color": [0, 0, 0, 0]}] + list(comps), [frame] + list(children), active=active, **extra)

def button(i, name, r, label, calls, size=34, color=WHITE, corner=14):
    face = ui(i + "Face", "Face", full, [nine(BUTTON, corner, color)])
    return ui(i, name, r, [{"type": "Image", "color": [1, 1, 1, 0.001]},
                           {"type": "Button", "onClick": calls, "targetGraphic": ref(i, "Image")}],
              [face, text(i + "Label", "Label", band(0.14, 0.9, 0.05, 0.95), label, size, bold=True)])

def call(target, method, kind="None", **arg):
    c = {"target": ref(target), "method": method, "argumentKind": kind}
    c.update(arg)
    return c

def world(i, name, pos, comps=(), active=True, tag=None, children=(), rot=(0, 180, 0), scale=None):
    t = {"position": list(pos)}
    if rot: t["rotation"] = list(rot)
    if scale: t["scale"] = list(scale)
    o = {"id": i, "name": name, "transform": t, "components": list(comps)}
    if tag: o["tag"] = tag
    if not active: o["active"] = False
    if children: o["children"] = list(children)
    return o

# ---- sheets, from the manifest; frames are indexed in manifest order ----
def anim(name, first, last, repeat="Loop", nxt="", messages=()):
    a = {"name": name, "frameFirst": first, "frameLast": last, "repeat": repeat}
    if nxt: a["nextAnimation"] = nxt
    if messages: a["messages"] = [{"frame": f, "message": m} for f, m in messages]
    return a

def sheet(key, rest, ppu, events):
    """`events` maps an animation to (manifest key of its frame, message)."""
    s = SHEETS[key]
    frames, anims, k = [], [], 0
    for a in s["animations"]:
        first = k
        for r in a["frames"]:
            frames.append({"name": "%s%d" % (key, k), "rect": r, "pivot": s["pivot"]})
            k += 1
        msgs = [(first + a[ev], m) for ev, m in events.get(a["name"], []) if ev in a]
        if a["loop"]:
            anims.append(anim(a["name"], first, k - 1))
        else:
            anims.append(anim(a["name"], first, k - 1, "PlayAnimation", rest, msgs))
    dump("art/%s.sheet.json" % key, {"objects": [{"id": "sheet", "name": key, "components": [
        {"type": "SpriteSheet", "sourceTexture": asset("art/gen/" + s["file"]), "frames": frames,
         "pixelsPerUnit": ppu, "animations": anims}]}]})
    return anims

FIGURE_PPU = 64  # figures drawn a little larger than life so they read at a distance
# The batter, far from the camera and the one the player watches, is drawn larger still.
batter_anims = sheet("batter", "Stance", 46, {"SwingLeft": [("contactFrame", "HitNow")],
                                                      "SwingRight": [("contactFrame", "HitNow")]})
bowler_anims = sheet("bowler", "Idle", FIGURE_PPU, {"Pitch": [("releaseFrame", "PitchNow")]})
sheet("fielder", "Stance", FIGURE_PPU, {})

# The swing and the release keep the frame offsets the timing windows were tuned for.
def offset(anims, name, message):
    a = next(a for a in anims if a["name"] == name)
    return next(m["frame"] for m in a["messages"] if m["message"] == message) - a["frameFirst"]
assert offset(batter_anims, "SwingLeft", "HitNow") == 3 and offset(batter_anims, "SwingRight", "HitNow") == 3
assert offset(bowler_anims, "Pitch", "PitchNow") == 9

for side in ("batter", "fielder"):
    dump("art/%s_kit.material.json" % side, {"type": "Material", "shaderName": "Sprites/Kit", "colors": [
        {"name": "_Primary", "value": [1, 1, 1, 1]}, {"name": "_Secondary", "value": [1, 1, 1, 1]},
        {"name": "_Skin", "value": [1, 1, 1, 1]}]})

# ---- per-team kit pictures: kit.png with the key colours replaced as the kit material does ----
def read_png(path):
    with open(path, "rb") as f:
        d = f.read()
    pos, idat, w = 8, b"", 0
    while pos < len(d):
        n, kind = struct.unpack(">I4s", d[pos:pos + 8])
        body = d[pos + 8:pos + 8 + n]
        if kind == b"IHDR":
            w, h, depth, ctype = struct.unpack(">IIBB", body[:10])
            assert depth == 8 and ctype == 6, path + ": expected 8-bit RGBA"
        elif kind == b"IDAT":
            idat += body
        pos += 12 + n
    raw, stride, rows, prev = zlib.decompress(idat), w * 4, [], bytearray(w * 4)
    for y in range(h):
        f, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for x in range(stride):
            a = line[x - 4] if x >= 4 else 0
            b, c = prev[x], prev[x - 4] if x >= 4 else 0
            if f == 1: line[x] = (line[x] + a) & 255
            elif f == 2: line[x] = (line[x] + b) & 255
            elif f == 3: line[x] = (line[x] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[x] = (line[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(line)
        prev = line
    return w, h, rows

def write_png(path, w, h, rows):
    raw = b"".join(b"\0" + bytes(r) for r in rows)
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xffffffff)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0)) +
                chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))

def read_teams():
    teams, cur = [], None
    with open(os.path.join(A, "teams", "teams.txt")) as f:
        for line in f:
            line = line.strip()
            if line.startswith("#"):
                cur = {"name": line[1:].split("/")[0], "jersey": (0, 0, 0), "sleeve": None, "skin": (255, 255, 255), "skill": 0}
                teams.append(cur)
            elif cur is not None:
                for key in ("Skill", "Sleeve", "Skin", "Jersey"):
                    if key + "-" in line and key == "Skill":
                        digits = line.split(key + "-", 1)[1].strip()
                        cur["skill"] = int(digits) if digits.lstrip("-").isdigit() else 0
                    elif key + "-" in line:
                        cur[key.lower()] = tuple(int(v) for v in line.split(key + "-", 1)[1].split(",")[:3])
                    if key + "-" in line:
                        break
    for t in teams:
        if t["sleeve"] is None: t["sleeve"] = t["jersey"]
    return teams

TEAMS = read_teams()

def recolour(rows, team):
    out = []
    shade = lambda c, k: tuple((ch * k + 127) // 255 for ch in c)
    for r in rows:
        o = bytearray(r)
        for x in range(0, len(r), 4):
            R, G, B = r[x], r[x + 1], r[x + 2]
            c = None
            if G == 0 and R == B and R > 0: c = shade(team["jersey"], R)
            elif R == 0 and G == B and G > 0: c = shade(team["sleeve"], G)
            elif B == 0 and R > 0 and abs(2 * G - R) <= 1: c = shade(team["skin"], R)
            if c: o[x:x + 3] = bytes(c)
        out.append(o)
    return out

kw, kh, krows = read_png(os.path.join(GEN, "kit.png"))
KITS = []
for k, team in enumerate(TEAMS):
    write_png(os.path.join(A, "art", "kits", "kit_%d.png" % k), kw, kh, recolour(krows, team))
    dump("art/kits/kit_%d.sprite.json" % k, {"type": "Sprite", "texture": asset("art/kits/kit_%d.png" % k), "pixelsPerUnit": 100})
    KITS.append(asset("art/kits/kit_%d.sprite.json" % k))

# ---- the camera that drew the field picture ----
PITCH_LEN = 20.12
f_px = float(G["focal"])
tilt, camY, camZ = float(G["pitchDeg"]), float(G["camY"]), float(G["camZ"])

# World: the batter's stumps at z = -0.4, the bowler runs in towards -z; the camera stands behind
# the bowler's end looking down the pitch at the batter, as the field picture was drawn.
BAT_STUMPS_Z = -0.4
BOWL_STUMPS_Z = BAT_STUMPS_Z + PITCH_LEN
CAM_POS = [0, camY, round(BOWL_STUMPS_Z - camZ, 4)]
CAM_ROT = [tilt, 180, 0]
# The view takes VIEW_W pixels of the picture's width at 16:9: a long lens on the batter, with
# the rest of the picture left for the camera to turn to after a big hit.
VIEW_W = 950
FOV = 2 * math.degrees(math.atan((VIEW_W / 2.0) * 9 / 16 / f_px))
fwd = [0, -math.sin(math.radians(tilt)), -math.cos(math.radians(tilt))]
GROUND_POS = [round(CAM_POS[k] + fwd[k] * GROUND_D, 4) for k in range(3)]

# ---- batter panel template: one row of the batting card ----
# Sized for the widest of each (a long name, "Wicket hit by" a long name, three-figure runs)
# with a thin space between neighbours in an upright window, the narrowest card.
cols = [("Name", 0.01, 0.215, "MiddleLeft"), ("OutReason", 0.225, 0.545, "MiddleLeft"), ("Runs", 0.545, 0.63, "MiddleCenter"),
        ("Balls", 0.63, 0.715, "MiddleCenter"), ("SR", 0.715, 0.8, "MiddleCenter"), ("Fours", 0.8, 0.86, "MiddleCenter"),
        ("Sixes", 0.86, 0.92, "MiddleCenter"), ("FOW", 0.92, 1.0, "MiddleCenter")]
panel_children = [ui("highlight", "Highlight", full, [{"type": "Image", "color": [1, 0.83, 0.3, 0.45], "raycastTarget": False}], active=False)]
panel_children += [text("t" + c, c, rect((a, 0.1), (b, 0.9)), "", 26 if c in ("Name", "OutReason") else 24, align,
                        color=[0.05, 0.08, 0.2, 1]) for c, a, b, align in cols]
dump("templates/batter_panel.prefab", {"objects": [ui("panel", "BatterPanel", rect((0, 0), (1, 1), (4, 1), (-4, -1)), [
    {"type": "Image", "color": [1, 1, 1, 1], "raycastTarget": False},
    {"type": "BatterPanel", "tName": ref("tName", "Text"), "tOutReason": ref("tOutReason", "Text"),
     "tRuns": ref("tRuns", "Text"), "tBalls": ref("tBalls", "Text"), "tSR": ref("tSR", "Text"),
     "tFours": ref("tFours", "Text"), "tSixes": ref("tSixes", "Text"), "tFOW": ref("tFOW", "Text"),
     "colorThisToShowOutStatus": ref("panel", "Image"), "enableToHighlight": ref("highlight")}], panel_children)]})

def picture_row(y, z):
    """Row from the top of the field picture at which a point of its stadium shows (metres from
    the bowler's stumps, as the picture was drawn)."""
    t = math.radians(tilt)
    d = (y - camY, z - camZ)
    up = d[0] * math.cos(t) + d[1] * math.sin(t)
    ahead = -d[0] * math.sin(t) + d[1] * math.cos(t)
    return SPRITES["ground"]["height"] / 2.0 - f_px * up / ahead

# Flags waved along the top of the stands: a strip repeated across the backdrop, just in front
# of it, scrolled by AnimatedUV on the renderer's own copy of the material.
def crowd_flags(repeats=17):
    # Held up by the front rows of the stands straight ahead.
    row_from_top = picture_row(3.0, 77.0)
    s = SPRITES["ground"]
    ppu = G["focal"] / GROUND_D
    hw, hh = 0.5 * s["width"] / ppu, 0.5 * s["height"] / ppu
    f = SPRITES["flags"]
    width = 2 * hw
    height = width / repeats * f["height"] / f["width"]
    y = hh - 2 * hh * row_from_top / s["height"]
    dump("art/flags.material.json", {"type": "Material", "shaderName": "Unlit/Transparent",
                                     "mainTexture": asset("art/gen/flags.png"), "mainTextureScale": [repeats, 1]})
    flags = world("crowdFlags", "CrowdFlags", (0, 0, 0), [
        {"type": "UVQuad", "uvs": [[0, 0], [1, 0], [1, 1], [0, 1]]},
        {"type": "MeshRenderer", "sharedMaterial": asset("art/flags.material.json")},
        {"type": "AnimatedUV", "speed": [0.03, 0]},
        # The row rises and dips a pixel or two, as flags held up by a crowd do.
        {"type": "SinwaveRigidbody", "amount": [0, round(1.5 / ppu, 4), 0], "speed": [0, 2.4, 0]}], rot=None, scale=(round(width, 4), round(height, 4), 1),
        active=False)
    # The crowd leaps on a six: the payoff lifts this holder, under the flags' own bob.
    return world("crowdJump", "CrowdJump", (0, round(y, 4), -2), [], rot=None, children=[flags])

# The flags wave once play starts: on the menu, whose panels cover the stands, a still frame lets
# the renderer keep the menu composed instead of drawing it anew every frame.
FLAGS_ON = call("crowdFlags", "SetActive", "Bool", boolArgument=True)

# ---- the match scene ----
objs = []
objs.append({"id": "camera", "name": "Main Camera", "tag": "MainCamera",
             "transform": {"position": CAM_POS, "rotation": CAM_ROT},
             "components": [{"type": "Camera", "fieldOfView": round(FOV, 3), "farClipPlane": 200, "clearFlags": "SolidColor",
                             "backgroundColor": [0.18, 0.45, 0.16, 1]},
                            # Casts the touches and the mouse into the field, for the menu's items and
                            # the swing buttons, but not a press on the screen's interface.
                            {"type": "InterfaceShield"}, {"type": "TouchProjector"}]})
objs.append({"id": "ads", "name": "Ads", "components": [{"type": "AdmobManager", "isInterstitial": True}]})
objs.append({"id": "teams", "name": "Teams", "components": [{"type": "TeamData", "readFrom": asset("teams/teams.txt")}]})
for sid in ("batter", "bowler", "fielder"):
    objs.append({"template": "art/%s.sheet.json" % sid, "id": sid + "Sheet", "name": sid.capitalize() + "Sheet"})

GROUND_TILES = ground_tiles()
# The field picture, square to the camera and far behind everything, drawn first.
objs.append(world("field", "FieldBackdrop", GROUND_POS, [
    {"type": "BackdropWindow", "tiles": [ref(t["id"], "MeshRenderer") for t in GROUND_TILES], "margin": 0.05}],
                  rot=CAM_ROT, children=GROUND_TILES + [crowd_flags()]))

objs.append(world("ball", "Ball", (0, 1.2, 18), [
    {"type": "SphereCollider", "radius": 0.12},
    {"type": "Rigidbody", "mass": 0.16, "useGravity": True, "collisionDetectionMode": "ContinuousDynamic"},
    {"type": "SpriteRenderer", "sprite": BALL},
    {"type": "Ball"}], active=False, tag="Ball"))
objs[-1]["components"][1]["freezeRotation"] = True  # the ball's picture stays square to the camera
V = lambda x, y, z: [x, y, z]
hits = [
    ("sixRightBack", V(14, 16, -22)), ("sixLeftBack", V(-14, 16, -22)), ("sixRightFront", V(16, 18, 26)),
    ("sixLeftFront", V(-16, 18, 26)), ("fourRightWall", V(30, 2, 10)), ("fourLeftWall", V(-30, 2, 10)),
    ("threeRight", V(12, 6, 22)), ("threeLeft", V(-12, 6, 22)), ("twoRightFielder", V(8, 3, 16)),
    ("twoLeftFielder", V(-8, 3, 16)), ("outLeft", V(-5, 14, 12)), ("outRight", V(5, 14, 12)),
    ("outRight2", V(9, 2, 19)), ("outLeft2", V(-9, 2, 19))]
objs.append(world("hitPoint", "HitPoint", (0, 1, 0.6), [{"type": "HitData", "hits": [
    {"name": n, "ballVelocity": v, "ballForce": [0, -2, 0]} for n, v in hits]}]))

# ---- the deliveries: each one's pace and length put the moment to hit somewhere else ----
RELEASE = [0, 1.2, 18]        # where the bowler lets go
HIT_Z = 0.6                   # the bat's plane: the hit point's z
BALL_MASS, BALL_RADIUS, GRAVITY, BOUNCINESS = 0.16, 0.12, 9.81, 0.55  # the ball and DeliveryBounce's
SWEET = 0.03                  # half the width of the perfect window, as SwingTiming has it

def w(lo, hi, side, hit):
    return {"time": {"min": round(lo, 4), "max": round(hi, 4)}, "onInputType": side, "hitType": hit}

def launch(sweet, bounce_z, x_bat, force_x=0.0, force_y=0.0, x0=None):
    """Velocity and force of a delivery that pitches at z = bounce_z and reaches the bat's plane
    `sweet` seconds after the release, passing it at x = x_bat (a steady sideways force bends it)."""
    o = list(RELEASE) if x0 is None else [x0, RELEASE[1], RELEASE[2]]
    vz = (HIT_Z - o[2]) / sweet
    ax, ay = force_x / BALL_MASS, force_y / BALL_MASS - GRAVITY
    vx = (x_bat - o[0] - 0.5 * ax * sweet * sweet) / sweet
    tb = (bounce_z - o[2]) / vz
    vy = (BALL_RADIUS - o[1] - 0.5 * ay * tb * tb) / tb
    up = -(vy + ay * tb) * BOUNCINESS
    after = sweet - tb
    height = BALL_RADIUS + up * after + 0.5 * ay * after * after
    assert 0 < tb < sweet and height > BALL_RADIUS, (sweet, bounce_z, height)
    return o, [round(vx, 4), round(vy, 4), round(vz, 4)], [force_x, force_y, 0], height

def windows(sweet, six_side, six, back=False):
    """Windows round the sweet spot: the shot for the ball's line there (the other side makes a
    four of it), fours a little off, twos early and threes late, then edges that are caught."""
    other = "Right" if six_side == "Left" else "Left"
    four = {"Left": "fourLeftWall", "Right": "fourRightWall"}
    two = {"Left": "twoLeftFielder", "Right": "twoRightFielder"}
    three = {"Left": "threeLeft", "Right": "threeRight"}
    P = SWEET
    OUT_EDGE = 0.13  # edges up to here; beyond, the swing misses
    out = [w(sweet - P, sweet + P, six_side, six), w(sweet - P, sweet + P, other, four[other]),
           w(sweet - 2 * P, sweet + 2 * P, six_side, four[six_side]), w(sweet - 2 * P, sweet + 2 * P, other, two[other])]
    for side in ("Left", "Right"):
        out.append(w(sweet - 3 * P, sweet - 2 * P, side, two[side]))
        out.append(w(sweet + 2 * P, sweet + 3 * P, side, three[side]))
    out += [w(sweet - OUT_EDGE, sweet - 3 * P, "Left", "outLeft"), w(sweet - OUT_EDGE, sweet - 3 * P, "Right", "outRight"),
            w(sweet + 3 * P, sweet + OUT_EDGE, "Left", "outLeft2"), w(sweet + 3 * P, sweet + OUT_EDGE, "Right", "outRight2")]
    return out

def deliveries():
    """Six deliveries 125 ms apart at the bat, so that no one rhythm plays them all. The
    ball passing the bat on the right of the stumps (seen from the bowler, x >= 0) is hit
    best with a swing to the left, and the other way round."""
    plan = [  # name, sweet spot, pitches at z, line at the bat, sideways force, hits the stumps
        ("Yorker", 0.44, 1.6, 0.15, 0.0, True),
        ("Bouncer", 0.565, 11.5, -0.25, 0.0, False),
        ("Seamer", 0.69, 7.0, 0.2, -0.08, True),
        ("Outswinger", 0.815, 4.5, -0.45, -0.12, False),
        ("Slower ball", 0.94, 6.0, 0.25, 0.0, False),
        ("Spinner", 1.065, 3.2, -0.2, 0.05, True),
    ]
    out = []
    for name, sweet, pitch_z, x_bat, fx, stumps in plan:
        o, v, f, _ = launch(sweet, pitch_z, x_bat, fx)
        side = "Left" if x_bat >= 0 else "Right"
        six = ("sixLeftBack" if side == "Left" else "sixRightBack") if name == "Bouncer" else \
              ("sixLeftFront" if side == "Left" else "sixRightFront")
        d = {"name": name, "ballOrigin": o, "ballVelocity": v, "ballForce": f, "strikeTimes": windows(sweet, side, six)}
        if stumps:
            # Just after the last window: a swing that reaches the ball at all is judged first.
            d["hitsWicket"] = True
            d["hitsWicketAtTime"] = round(sweet + 0.135, 4)
        out.append(d)
    return out

pitches = deliveries()
objs.append({"id": "pitches", "name": "Pitches", "components": [{"type": "PitchData", "pitches": pitches}]})

objs.append(world("ground", "Ground", (0, -0.5, 20), [{"type": "BoxCollider", "size": [120, 1, 120]}], tag="Ground", rot=None))
for i, name, pos, size in [("hideBehind", "HideBehind", (0, 5, -6), (80, 20, 2)),
                           ("hideLeft", "HideLeft", (-45, 5, 20), (2, 40, 120)),
                           ("hideRight", "HideRight", (45, 5, 20), (2, 40, 120)),
                           ("hideFar", "HideFar", (0, 5, 65), (100, 40, 2)),
                           ("hideSky", "HideSky", (0, 40, 20), (100, 2, 120))]:
    objs.append(world(i, name, pos, [{"type": "BoxCollider", "isTrigger": True, "size": list(size)}], tag="HideBall", rot=None))

objs.append(world("stumps", "Stumps", (0, 0, BAT_STUMPS_Z), [{"type": "SpriteRenderer", "sprite": stumpsNormal}]))
objs.append(world("farStumps", "BowlersStumps", (0, 0, BOWL_STUMPS_Z), [{"type": "SpriteRenderer", "sprite": stumpsNormal}]))

def figure(i, name, pos, sheet, start, material, extra=()):
    return world(i, name, pos, [
        {"type": "SpriteRenderer", "sharedMaterial": asset(material)},
        {"type": "AnimatedSprite", "sheet": ref(sheet, "SpriteSheet"), "startAnimation": start}] + list(extra))

# The batter takes guard beside the stumps so that they show past his legs.
objs.append(figure("batter", "Batter", (-0.7, 0, 0), "batterSheet", "Stance", "art/batter_kit.material.json",
                   [{"type": "PersonMessageHandler"}]))
objs.append(figure("bowler", "Bowler", (0.5, 0, BOWL_STUMPS_Z + 0.3), "bowlerSheet", "Idle", "art/fielder_kit.material.json",
                   [{"type": "PersonMessageHandler"}]))
# Two fielders square of the batter, two in the ring towards the bowler; all inside a 16:9 view
# of the long lens.
fielders = [("fieldFarLeft", "FielderFarLeft", (-6.6, 0, 1.5)), ("fieldLeft", "FielderLeft", (-4.6, 0, 11.5)),
            ("fieldRight", "FielderRight", (4.6, 0, 11.5)), ("fieldFarRight", "FielderFarRight", (6.6, 0, 1.5))]
KEEPER_POS = (0.35, 0, BAT_STUMPS_Z - 3.2)
STRIKER_END = (-0.7, 0, 0)
NON_STRIKER_END = (1.9, 0, BOWL_STUMPS_Z - 1.2)

def home(i, pos):
    """Where a figure stands between balls: the payoff sends it back here."""
    return world(i + "Home", i[0].upper() + i[1:] + "Home", pos, rot=None)

def field_figures(objs):
    for i, name, pos in fielders:
        objs.append(figure(i, name, pos, "fielderSheet", "Stance", "art/fielder_kit.material.json", [
            {"type": "BoxCollider", "isTrigger": True, "center": [0, 1, 0], "size": [1.6, 2, 1.2]},
            {"type": "OnHitByBallAnimate", "animation": "Dive"}, {"type": "MoveTowards", "speed": 8}]))
        objs.append(home(i, pos))
    # The wicket-keeper crouches behind the batter's stumps, in the fielding side's kit.
    objs.append(figure("keeper", "WicketKeeper", KEEPER_POS, "fielderSheet", "Stance", "art/fielder_kit.material.json"))
    # The other batter waits at the bowler's end, clear of the bowler's run; both run between the
    # wickets on a two or a three.
    other = figure("nonStriker", "OtherBatter", NON_STRIKER_END, "batterSheet", "Stance", "art/batter_kit.material.json",
                   [{"type": "MoveTowards", "speed": 9}])
    # Life-size beside the fielders: only the striker is drawn larger.
    k = round(46.0 / FIGURE_PPU, 3)
    other["transform"]["scale"] = [k, k, 1]
    objs.append(other)
    objs.append(home("strikerEnd", STRIKER_END))
    objs.append(home("nonStrikerEnd", NON_STRIKER_END))
    batter = next(o for o in objs if o.get("id") == "batter")
    batter["components"].append({"type": "MoveTowards", "speed": 9})
    # The umpire stands behind the bowler's stumps, on the far side of the bowler's run, in a
    # white coat and dark sleeves.
    dump("art/umpire_kit.material.json", {"type": "Material", "shaderName": "Sprites/Kit", "colors": [
        {"name": "_Primary", "value": [0.96, 0.96, 0.92, 1]}, {"name": "_Secondary", "value": [0.12, 0.14, 0.22, 1]},
        {"name": "_Skin", "value": [0.78, 0.58, 0.42, 1]}]})
    objs.append(figure("umpire", "Umpire", (-0.7, 0, BOWL_STUMPS_Z + 1.7), "bowlerSheet", "Idle", "art/umpire_kit.material.json"))

field_figures(objs)

# ---- UI ----
def label(i, r, t, size=22, align="MiddleCenter", color=SOFT):
    return text(i, i[0].upper() + i[1:], r, t, size, align, color)

# ---- languages: every word a player reads comes from the language tables ----
def read_english():
    """Name -> (number, text) of assets/lang/english.txt, the reference table."""
    out = {}
    with open(os.path.join(A, "lang", "english.txt"), encoding="utf-8") as f:
        for line in f:
            line = line.rstrip("\r\n")
            if not line.strip() or line.lstrip().startswith("#"):
                continue
            head, _, body = line.partition("=")
            number, name = head.split()
            out[name] = (int(number), body[1:] if body.startswith(" ") else body)
    return out

ENGLISH = read_english()
TRANSLATOR = asset("lang/translator.json")
LANGUAGES = ["English", "Spanish", "French"]  # the menu's choices, in the button's order

# ---- the menu: a board of items standing in the field in front of the camera ----
# Laid out on the 16:9 view at MENU_D from the camera; FitInView shrinks the whole board on a
# narrower or upright screen so that it still fits, by the same rule for every shape.
MENU_D = 8.0
MENU_H = 2 * MENU_D * math.tan(math.radians(FOV / 2))
MENU_W = MENU_H * 16 / 9
MU = MENU_W / 1280  # world units per pixel of the 1280x720 design
HIGHLIGHT = [0.35, 0.95, 1.0, 1]
dump("art/title.material.json", {"type": "Material", "shaderName": "UI/Default", "color": list(WHITE)})
# The board, in design pixels about the view's middle: narrow enough that an upright phone shows
# it at full size, and low enough for a wide one; the field shows beside it on a wide screen.
BOARD_W, BOARD_H = 800, 660

def px(v):
    return round(v * MU, 4)

def wbox(cx, cy, w, h):
    """Centre and size, in the board's units, of a box in design pixels."""
    return [px(cx), px(cy)], [px(w), px(h)]

def wtext(i, name, pos, t, px, color=WHITE, bold=False, anchor="MiddleCenter", align="Center", z=-0.05, comps=(), active=True, mat=None):
    """A text mesh of `px` design pixels; the board faces the camera with its local -z."""
    c = {"type": "TextMesh", "text": t, "fontSize": 48, "characterSize": round(px * MU * 10 / 48, 5),
         "anchor": anchor, "alignment": align, "color": color}
    if bold: c["fontStyle"] = "Bold"
    if mat: c["sharedMaterial"] = mat
    return world(i, name, (pos[0], pos[1], z), [c] + list(comps), rot=None, active=active)

def wface(i, image, size, corner_px, color, z=0.0, collider=True, active=True, name="Face"):
    comps = [{"type": "MeshFilter"}, {"type": "MeshRenderer"}, nine(image, round(corner_px * MU, 5), color)]
    # Touches and clicks reach the item through the relay on its collider from the first frame on.
    if collider: comps += [{"type": "BoxCollider", "size": [1, 1, 0.05]}, {"type": "MouseMessageRelay"}]
    return world(i, name, (0, 0, z), comps, rot=None, scale=(size[0], size[1], 1), active=active)

def wplain(i, name, size, color, z=0.0, active=True):
    """A flat quad of one colour (a material without a picture)."""
    rel = "art/plain_%s.material.json" % "".join("%02x" % round(255 * c) for c in color)
    dump(rel, {"type": "Material", "shaderName": "UI/Default", "color": list(color)})
    return world(i, name, (0, 0, z), [{"type": "MeshFilter"}, {"type": "MeshRenderer"},
                                      {"type": "NinesliceMeshRenderer", "material": asset(rel)}], rot=None,
                 scale=(size[0], size[1], 1), active=active)

def msg(name, kind="None", **arg):
    m = {"name": name, "type": kind}
    m.update(arg)
    return m

def witem(i, name, box, label, messages, size=34, comps=()):
    """A menu item: its face takes the touches (a collider) and the label sits in front of it."""
    c, sz = wbox(*box)
    return world(i, name, (c[0], c[1], 0), [{"type": "GameMenuItem", "messages": messages,
                                            "coloredObject": ref(i + "Face", "MeshRenderer")}] + list(comps), rot=None,
                 children=[wface(i + "Face", BUTTON, sz, 14, WHITE), wtext(i + "Label", "Label", (0, 0), label, size, bold=True)])

COLUMNS, CELL_W, CELL_H = 6, 120, 84  # a team row: two lines of six kits

def wteam_row(i, top, method, heading, opponent):
    """A heading, the chosen team's name, and a panel per team under them, in lines of COLUMNS
    (TeamListPanel copies the template)."""
    pw, ph = px(CELL_W - 12), px(CELL_H - 6)
    k = min(pw * 0.8 / (kw / 100.0), ph * 0.8 / (kh / 100.0))
    tmpl = world(i + "Tmpl", "TeamPanel", (0, 0, 0), [
        {"type": "TeamPanel", "kitSprite": ref(i + "Kit", "SpriteRenderer"), "teamJersies": KITS, "chosenMark": ref(i + "Mark")},
        {"type": "GameMenuItem", "messages": [msg(method)], "coloredObject": ref(i + "Back", "MeshRenderer")}], rot=None, children=[
        # A gold frame round the panel while its team is the row's choice.
        wplain(i + "Mark", "Chosen", (round(pw + px(8), 4), round(ph + px(8), 4)), GOLD, z=0.01, active=False),
        wface(i + "Back", PANEL, (pw, ph), 8, [0.75, 0.8, 1.0, 1]),
        world(i + "Kit", "Kit", (0, 0, -0.03), [{"type": "SpriteRenderer", "sprite": KITS[0]}], rot=None,
              scale=(round(k, 4), round(k, 4), 1))])
    row = world(i, "TeamRow", (0, px(top - 40 - CELL_H / 2), 0), [
        {"type": "GameMenu"},
        {"type": "TeamListPanel", "teamPanelTemplate": ref(i + "Tmpl", "TeamPanel"), "opponentRow": opponent,
         "spacing": px(CELL_W), "columns": COLUMNS, "lineSpacing": px(CELL_H), "chosenName": ref(i + "Chosen", "TextMesh")}],
        rot=None, children=[tmpl])
    return world(i + "Group", heading.replace(" ", ""), (0, 0, 0), [], rot=None, children=[
        wtext(i + "Heading", "Heading", (px(-8), px(top - 18)), heading + ":", 26, GOLD, anchor="MiddleRight", align="Right"),
        wtext(i + "Chosen", "Chosen", (px(8), px(top - 18)), "", 26, WHITE, True, anchor="MiddleLeft", align="Left"),
        row])

def problem_text(i, box):
    """Why the team list or the pools cannot be played with, in place of the mode it refuses:
    a few lines wrapped to its width at a fixed size (23: still 14 on the smallest screens)."""
    c, sz = wbox(*box)
    return wtext(i, "Problem", (round(c[0] - sz[0] / 2, 4), c[1]), "", 23, [1.0, 0.62, 0.55, 1], anchor="MiddleLeft",
                 align="Left", active=False, comps=[{"type": "ConstrainedTextMesh", "targetWidth": sz[0]}])

# The top row: Controls, Record, the language and the sound, then the title.
TOP_Y, SMALL_W, SMALL_X = 293, 124, (-328, -196, -64, 68)

def world_menu():
    modes = world("modes", "Modes", (0, 0, 0), [{"type": "GameMenu"}], rot=None, children=[
        witem("quickMatchButton", "QuickMatchButton", (-185, 218, 330, 70), "Quick Match", [msg("QuickMatch")]),
        # A new tournament first asks for the name of the player's side.
        witem("tournamentButton", "TournamentButton", (185, 218, 330, 70), "Tournament", [msg("NewTournament")]),
        # Shown by the match controller while a tournament saved after a match can go on.
        witem("continueButton", "ContinueTournamentButton", (0, 152, 420, 46), "Continue tournament",
              [msg("ContinueTournament")], 24),
        witem("controlsButton", "ControlsButton", (SMALL_X[0], TOP_Y, SMALL_W, 52), "Controls", [msg("OpenControls")], 24),
        witem("recordButton", "RecordButton", (SMALL_X[1], TOP_Y, SMALL_W, 52), "Record", [msg("OpenRecord")], 24),
        # Each press picks the next language (LanguageChoice on the item takes the message).
        witem("languageButton", "LanguageButton", (SMALL_X[2], TOP_Y, SMALL_W, 52), ENGLISH["languageName"][1],
              [msg("NextLanguage")], 24, comps=[{"type": "LanguageChoice", "languages": LANGUAGES}])])
    return world("menu", "Menu", (0, 0, 0), [
        {"type": "MainMenu", "firstMenu": ref("modes", "GameMenu"), "nameEntry": ref("nameEntry", "TeamNameEntry"),
         "controlsScreen": ref("controlsScreen"), "recordScreen": ref("recordScreen"), "showOnPlay": ref("crowdFlags"),
         # The figures stand still behind the board, as the flags wait for play.
         "stillWhileShown": [ref(i, "AnimatedSprite") for i in ("batter", "bowler", "fieldFarLeft", "fieldLeft",
                                                                "fieldRight", "fieldFarRight")]},
        {"type": "QuitOnEscape"},
        # Pinned to the middle of the view, and as large as the view lets it be: as high as a wide
        # screen, as wide as an upright one.
        {"type": "AnchorToScreenPoint", "ofCamera": ref("camera", "Camera"), "position": [0.5, 0.5, MENU_D], "disregardZ": False},
        {"type": "FitInView", "ofCamera": ref("camera", "Camera"), "size": [px(BOARD_W + 30), px(BOARD_H + 30)], "maxScale": 4},
        {"type": "GameMenuKeys", "frame": ref("menuFrame"), "margin": px(5)}], rot=CAM_ROT, children=[
        dict(wface("menuPanel", PANEL, (px(BOARD_W), px(BOARD_H)), 14, WHITE, z=0.1, collider=False, name="MenuPanel")),
        # The frame round the item the keys or a controller have highlighted (GameMenuKeys moves it).
        wplain("menuFrame", "Highlight", (1, 1), HIGHLIGHT, active=False),
        wtext("title", "Title", (px(278), px(TOP_Y)), "CRICKET", 46, WHITE, True, mat=asset("art/title.material.json"), comps=[
            # A slow turn between golds, every one of them bright on the navy panel.
            {"type": "ColorCycler", "colors": [GOLD, [1.0, 0.93, 0.62, 1], GOLD, [1.0, 0.72, 0.38, 1]], "colorsPerSecond": 0.4}]),
        modes,
        problem_text("problemText", (185, 218, 350, 80)),
        wteam_row("battingRow", 128, "SetBattingTeamToThis", "Choose your team", False),
        wteam_row("fieldingRow", -92, "SetFieldingTeamToThis", "Choose the opponent", True)])

menu = world_menu()

def own_keys(o):
    """A button with keys of its own, which the menu keys pass over."""
    o["components"][-1]["navigable"] = False
    return o

def exclusive(o):
    """A button whose presses are its own: a press on it is not also a press for "any key"."""
    o["components"].append({"type": "ExclusivePress"})
    return o

def pausing(o):
    """The pause button also pauses on Escape, on a controller's Start and when the window loses the focus."""
    o["components"].append({"type": "MatchPause", "pauseScreen": ref("pauseScreen")})
    return o

# Below the scoreboard's right end in the wide layout; the other layouts move it inside.
PAUSE_WIDE = rect((1, 0), (1, 0), (-76, -76), (-8, -8))

# In-innings scoreboard along the top: the figures on the upper line, names and balls below.
TOP, LOW = (0.5, 0.95), (0.06, 0.47)
def at(row, x0, x1):
    return band(row[0], row[1], x0, x1)

def ball_box(k):
    x0 = 0.29 + 0.043 * k
    return ui("ballBox%d" % k, "BallBox%d" % k, at(LOW, x0, x0 + 0.038), [{"type": "Image", "color": [1, 1, 1, 0.16], "raycastTarget": False}],
              [text("ball%d" % k, "Ball%d" % k, band(0.08, 0.92), "-", 26, bold=True)])

scoreboard = panel("scoreboard", "Scoreboard", band(0.855, 1.0, 0, 1, 4), [
    text("teamShort", "TeamShort", at(TOP, 0.015, 0.08), "", 40, "MiddleLeft", GOLD, True),
    text("currentRuns", "Runs", at(TOP, 0.08, 0.15), "0", 44, "MiddleRight", WHITE, True),
    text("slash", "Slash", at(TOP, 0.15, 0.165), "/", 40),
    text("numberOut", "Wickets", at(TOP, 0.165, 0.21), "0", 44, "MiddleLeft", WHITE, True),
    label("vsShortLabel", at(TOP, 0.21, 0.235), "v", 24),
    text("opposingTeamShort", "OpposingTeamShort", at(TOP, 0.235, 0.29), "", 30, "MiddleLeft", SOFT, True),
    label("oversLabel", at(TOP, 0.3, 0.355), "Overs", 22, "MiddleRight"),
    text("overStatus", "Overs", at(TOP, 0.36, 0.415), "0.0", 36, "MiddleLeft", WHITE, True),
    label("runRateLabel", at(TOP, 0.415, 0.45), "RR", 22, "MiddleRight"),
    text("runRate", "RunRate", at(TOP, 0.455, 0.53), "0", 32, "MiddleLeft"),
    label("targetLabel", at(TOP, 0.53, 0.6), "Target", 22, "MiddleRight", GOLD),
    text("requiredRuns", "Target", at(TOP, 0.605, 0.68), "", 36, "MiddleLeft", GOLD, True),
    text("currentBatterName", "CurrentBatter", at(TOP, 0.69, 0.88), "", 28, "MiddleLeft"),
    text("currentBatterScore", "CurrentBatterScore", at(TOP, 0.88, 0.95), "0", 32, "MiddleRight", GOLD, True, comps=[{"type": "ShadowTextMesh"}]),
    text("strikeMark", "StrikeMark", at(TOP, 0.952, 0.985), "*", 32, "MiddleLeft", GOLD, True),
    text("teamName", "TeamName", at(LOW, 0.015, 0.135), "", 22, "MiddleLeft", SOFT),
    label("vsLabel", at(LOW, 0.135, 0.155), "v", 20),
    text("opposingTeamName", "OpposingTeamName", at(LOW, 0.155, 0.28), "", 22, "MiddleLeft", SOFT),
    label("bowlingLabel", at(LOW, 0.555, 0.595), "Bowler", 18, "MiddleLeft"),
    text("bowlerName", "Bowler", at(LOW, 0.6, 0.68), "", 22, "MiddleLeft", SOFT),
    text("otherBatterName", "OtherBatter", at(LOW, 0.69, 0.88), "", 24, "MiddleLeft", SOFT),
    text("otherBatterScore", "OtherBatterScore", at(LOW, 0.88, 0.95), "0", 28, "MiddleRight", SOFT, comps=[{"type": "ShadowTextMesh"}]),
    # Shown with the scoreboard, so only while an innings is under way.
    pausing(exclusive(own_keys(button("pauseButton", "PauseButton", PAUSE_WIDE, "II",
                             [call("pauseScreen", "SetActive", "Bool", boolArgument=True)], 34)))),
] + [ball_box(k) for k in range(6)], color=WHITE, corner=12)

# The swing buttons stand in the field at the menu's distance, each pinned by its outer lower
# corner to the screen's corner; the press (through the collider's relay) swings at once, and
# the face shows it: the down look is the button's image upside down, as a key pushed in.
SWING_W, SWING_H = round(0.18 * MENU_W, 4), round(0.135 * MENU_H, 4)
def swing_button(i, name, corner, side, label, swing):
    face = world(i + "Face", "Face", (round(side * SWING_W / 2, 4), round(SWING_H / 2, 4), 0), [
        {"type": "MeshFilter"}, {"type": "MeshRenderer"}, nine(BUTTON, round(14 * MU, 5)),
        {"type": "BoxCollider", "size": [1, 1, 0.05]}, {"type": "MouseMessageRelay"},
        {"type": "VlmUIButton", "ninesliceUp": [0, 0, 1, 1], "ninesliceDown": [0, 1, 1, -1]},
        {"type": "SwingButton", "swing": swing}], rot=None, scale=(SWING_W, SWING_H, 1))
    text = wtext(i + "Label", "Label", (round(side * SWING_W / 2, 4), round(SWING_H / 2, 4)), label, 40, bold=True)
    # As large as the view's shorter side makes a square of the 16:9 view's height: the size it
    # was drawn at on a wide screen, larger upright.
    return world(i, name, (0, 0, 0), [{"type": "AnchorToScreenPoint", "ofCamera": ref("camera", "Camera"),
                                       "position": [corner[0], corner[1], MENU_D], "disregardZ": False},
                                      {"type": "FitInView", "ofCamera": ref("camera", "Camera"),
                                       "size": [round(MENU_H, 4), round(MENU_H, 4)], "maxScale": 4}],
                 rot=None, children=[face, text])

swing = world("swingControls", "SwingControls", (0, 0, 0), [], rot=CAM_ROT, children=[
    swing_button("swingLeftButton", "SwingLeftButton", (0.02, 0.03), 1, "<  Swing", "SwingLeft"),
    swing_button("swingRightButton", "SwingRightButton", (0.98, 0.03), -1, "Swing  >", "SwingRight")])

press = text("pressAny", "PressAnyKey", band(0.015, 0.075, 0.25, 0.75), "Press any key to continue", 32, color=GOLD, bold=True)
press["components"][0]["enabled"] = False

card_heads = [text("head" + c, c + "Head", rect((a, 0), (b, 1)), h, 22, align, GOLD, True) for (c, a, b, align), h in
              zip(cols, ["Batter", "", "R", "B", "SR", "4s", "6s", "FOW"])]
bat_order = panel("batOrder", "BattingOrder", band(0.1, 0.84, 0.06, 0.93), [
    text("cardTitle", "Title", band(0.9, 0.98, 0.03, 0.97), "Batting order", 36, "MiddleLeft", GOLD, True),
    ui("cardHeads", "Heads", band(0.84, 0.9, 0.03, 0.97), [], card_heads),
    ui("panelContainer", "BatterPanels", band(0.04, 0.84, 0.03, 0.97), [], [
        {"template": "templates/batter_panel.prefab", "id": "panelTemplate", "name": "BatterPanelTemplate"}])],
    corner=16)

# Knockout bracket: quarter-finals, semi-finals, final from left to right.
def bracket_ui(prefix, x0, x1, y0, y1):
    def slot(k):
        ya, yb = (y0 + (y1 - y0) * 0.52, y1) if k == 1 else (y0, y0 + (y1 - y0) * 0.48)
        return ui(prefix + "Slot%d" % k, "Slot%d" % k, band(ya, yb, x0, x1), [{"type": "Image", "color": [1, 1, 1, 0.14], "raycastTarget": False}], [
            text(prefix + "Name%d" % k, "Team%d" % k, band(0.1, 0.9, 0.04, 0.8), "", 24, "MiddleLeft"),
            text(prefix + "Win%d" % k, "Win%d" % k, band(0.1, 0.9, 0.8, 0.98), "W", 24, color=[0.45, 1, 0.45, 1], bold=True, active=False),
            text(prefix + "Loss%d" % k, "Loss%d" % k, band(0.1, 0.9, 0.8, 0.98), "L", 24, color=[1, 0.45, 0.4, 1], bold=True, active=False)])
    fields = {"teamName1": ref(prefix + "Name1", "Text"), "teamName2": ref(prefix + "Name2", "Text"),
              "enableOnLoss1": ref(prefix + "Loss1"), "enableOnWin1": ref(prefix + "Win1"),
              "enableOnLoss2": ref(prefix + "Loss2"), "enableOnWin2": ref(prefix + "Win2")}
    return [slot(1), slot(2)], fields

bracket_children, qf, sf = [], [], []
for k in range(4):
    o, f = bracket_ui("qf%d" % k, 0.0, 0.3, 0.78 - 0.25 * k, 0.98 - 0.25 * k); bracket_children += o; qf.append(f)
for k in range(2):
    o, f = bracket_ui("sf%d" % k, 0.35, 0.65, 0.59 - 0.5 * k, 0.87 - 0.5 * k); bracket_children += o; sf.append(f)
o, fin = bracket_ui("final", 0.7, 1.0, 0.34, 0.66); bracket_children += o
bracket_children += [label("qfHead", band(1.0, 1.07, 0.0, 0.3), "Quarter-finals", 22, color=GOLD),
                     label("sfHead", band(1.0, 1.07, 0.35, 0.65), "Semi-finals", 22, color=GOLD),
                     label("finalHead", band(1.0, 1.07, 0.7, 1.0), "Final", 22, color=GOLD)]
bracket = ui("bracket", "Bracket", band(0.1, 0.78, 0.04, 0.96), [], bracket_children)

def record_row(y0, y1):
    return [label("winsLabel", band(y0, y1, 0.2, 0.38), "Won", 36, "MiddleRight"),
            text("numberGameWins", "Wins", band(y0, y1, 0.39, 0.48), "0", 56, "MiddleLeft", [0.45, 1, 0.45, 1], True),
            label("lossesLabel", band(y0, y1, 0.49, 0.63), "Lost", 36, "MiddleRight"),
            text("numberGameLosses", "Losses", band(y0, y1, 0.64, 0.75), "0", 56, "MiddleLeft", [1, 0.5, 0.45, 1], True)]

between_pool = ui("betweenPool", "BetweenPoolMatches", full, [{"type": "Image", "color": [0.02, 0.05, 0.12, 0.55]}], [
    panel("poolPanel", "PoolPanel", band(0.2, 0.8, 0.15, 0.85), [
        text("poolTitle", "Title", band(0.72, 0.92, 0.05, 0.95), "Pool matches", 56, color=GOLD, bold=True),
        text("poolNote", "Note", band(0.58, 0.7, 0.05, 0.95), "Your record so far", 28, color=SOFT)] + record_row(0.2, 0.5),
        corner=16)], active=False)
between_finals = ui("betweenFinals", "BetweenFinalsMatches", full, [{"type": "Image", "color": [0.02, 0.05, 0.12, 0.55]}], [
    panel("finalsPanel", "FinalsPanel", band(0.1, 0.84, 0.05, 0.95), [
        text("finalsTitle", "Title", band(0.86, 0.97, 0.05, 0.95), "Knockout", 48, color=GOLD, bold=True), bracket],
        corner=16)], active=False)

def result_screen(i, name, title, note, tint):
    return ui(i, name, full, [{"type": "Image", "color": [0.02, 0.05, 0.12, 0.5]}], [
        panel(i + "Panel", "Panel", band(0.3, 0.72, 0.2, 0.8), [
            text(i + "Text", "Text", band(0.45, 0.9, 0.05, 0.95), title, 96, color=tint, bold=True),
            text(i + "Note", "Note", band(0.15, 0.42, 0.05, 0.95), note, 32, color=SOFT)], corner=16)], active=False)

overlays = [
    # The runs of this hit, above the batter: a dark copy under a gold one that follows it.
    dict(text("scoreThisHit", "ScoreThisHit", band(0.68, 0.845, 0.3, 0.7), "", 130, color=[0.05, 0.08, 0.2, 0.85], bold=True,
              active=False), children=[text("scoreThisHitFace", "Face", rect((0, 0), (1, 1), (-4, 4), (-4, 4)), "", 130, color=GOLD,
                                            bold=True, comps=[{"type": "ShadowTextMesh", "shadowTarget": ref("scoreThisHit", "Text")}])]),
    ui("outOverlay", "OutOverlay", band(0.665, 0.835, 0.32, 0.68), [], [  # clear of the batter and his stumps
        ui("outBack", "Back", full, [nine(PANEL, 16, [1, 0.55, 0.5, 1])]),
        text("outText", "Text", band(0.1, 0.9, 0.05, 0.95), "OUT!", 140, color=[1, 0.35, 0.3, 1], bold=True)], active=False),
    result_screen("winScreen", "Win", "You won!", "Well batted", [0.45, 1, 0.45, 1]),
    result_screen("lossScreen", "Loss", "You lost", "Better luck next time", [1, 0.5, 0.45, 1]),
    result_screen("completeVictory", "CompleteVictory", "Champions!", "You won the whole tournament", GOLD),
]
pause = [
    ui("pauseScreen", "PauseScreen", full, [{"type": "Image", "color": [0.02, 0.04, 0.1, 0.75]}, {"type": "Pauser"}], [
        text("pausedText", "Title", band(0.58, 0.75, 0.2, 0.8), "Paused", 80, color=GOLD, bold=True),
        exclusive(button("resumeButton", "ResumeButton", band(0.38, 0.52, 0.36, 0.64), "Resume",
                         [call("pauseScreen", "SetActive", "Bool", boolArgument=False)], 44))], active=False),
]

# ---- the player's record: a button on the menu and the screen it opens ----
RECORD_ROWS = [("Played", "matchesPlayed"), ("Won", "matchesWon"), ("Lost", "matchesLost"),
               ("Tournaments won", "tournamentsWon"), ("Highest score", "highestScore"),
               ("Best strike rate", "bestStrikeRate"), ("Sixes", "sixes"), ("Fours", "fours")]

def player_record():
    """The menu's record button, the record screen, and their places in the small and upright layouts."""
    opener = button("recordButton", "RecordButton", band(0.84, 0.95, 0.03, 0.25), "Record",
                    [call("recordScreen", "SetActive", "Bool", boolArgument=True)], size=24)
    rows, values = [], {}
    for k, (heading, field) in enumerate(RECORD_ROWS):
        col, row = divmod(k, 4)
        y1 = 0.8 - 0.15 * row
        x0 = 0.04 + 0.48 * col
        rows.append(label("record%sLabel" % field, band(y1 - 0.13, y1, x0, x0 + 0.3), heading, 28, "MiddleRight"))
        rows.append(text("record%s" % field, field, band(y1 - 0.13, y1, x0 + 0.31, x0 + 0.46), "0", 36,
                         "MiddleLeft", GOLD, True))
        values[field] = ref("record%s" % field, "Text")
    screen = ui("recordScreen", "RecordScreen", full,
                [{"type": "Image", "color": [0.02, 0.05, 0.12, 0.8]}, dict({"type": "PlayerRecordScreen"}, **values)], [
        panel("recordPanel", "Panel", band(0.12, 0.88, 0.2, 0.8), [
            text("recordTitle", "Title", band(0.84, 0.97, 0.05, 0.95), "Your record", 48, color=GOLD, bold=True)] + rows + [
            exclusive(button("recordBack", "BackButton", band(0.03, 0.16, 0.35, 0.65), "Back",
                             [call("recordScreen", "SetActive", "Bool", boolArgument=False),
                              call("menu", "SetActive", "Bool", boolArgument=True)], 30))],
            corner=16)], active=False)
    return opener, screen

def player_record_places():
    """Upright the title fills the menu's width, so the button goes above it, and the record's
    panel takes the whole width. The small layout keeps the wide places."""
    return [], [place("recordPanel", band(0.2, 0.8, 0.04, 0.96))]

# Naming the player's side before a new tournament: the name is typed on a board in the field,
# square to the camera and in the middle of the view; the screen's controls keep clear of it.
NAME_D = 22.8               # from the camera
NAME_W, NAME_H = 5.6, 1.5   # the board, world units: most of the narrowest view's width
NAME_CORNER = 0.22

def name_board():
    pos = [round(CAM_POS[k] + fwd[k] * NAME_D, 4) for k in range(3)]
    c = NAME_CORNER
    # One bordered image stretched to the board; its corners keep `c` world units.
    back = world("nameBoardBack", "Back", (0, 0, 0), [nine(PANEL, c)], rot=None, scale=(NAME_W, NAME_H, 1))
    # In front of the board (local -z faces the camera); wraps itself to the board's width.
    field = world("nameText", "NameText", (0, 0, -0.05), [
        {"type": "TextMesh", "fontSize": 50, "characterSize": 0.1, "anchor": "MiddleCenter", "alignment": "Center",
         "color": GOLD, "fontStyle": "Bold", "sortingOrder": 1},
        {"type": "EditableTextMesh"},
        {"type": "ConstrainedTextMesh", "targetWidth": round(NAME_W - 2 * c - 0.3, 3)}], rot=None)
    # The caret, a bar the entry puts between the field's characters.
    bar = world("nameCaret", "Caret", (0, 0, -0.06), [
        {"type": "TextMesh", "fontSize": 50, "characterSize": 0.1, "anchor": "MiddleCenter", "color": WHITE,
         "sortingOrder": 2}], rot=None)
    return world("nameBoard", "NameBoard", pos, [], active=False, children=[back, field, bar], rot=CAM_ROT)

name_screen = ui("nameScreen", "TeamNameScreen", full, [], [
    panel("namePanel", "NamePanel", band(0.76, 0.95, 0.15, 0.85), [
        text("nameTitle", "Title", band(0.45, 0.92, 0.05, 0.95), "Name your side", 56, color=GOLD, bold=True),
        text("nameHint", "Hint", band(0.1, 0.45, 0.05, 0.95), "Type a name, then press Enter to play", 26, color=SOFT)],
          corner=16),
    # Play first: the keys' selection starts on it, as Return does.
    button("namePlayButton", "NamePlayButton", band(0.06, 0.2, 0.55, 0.8), "Play", [call("nameEntry", "Confirm")]),
    button("nameBackButton", "NameBackButton", band(0.06, 0.2, 0.2, 0.45), "Back", [call("nameEntry", "Cancel")]),
], active=False)

objs.append(name_board())
objs.append({"id": "nameEntry", "name": "NameEntry", "components": [{"type": "TeamNameEntry",
    "nameField": ref("nameText", "EditableTextMesh"), "fittedName": ref("nameText", "ConstrainedTextMesh"),
    "nameScreen": ref("nameScreen"), "nameBoard": ref("nameBoard"), "menu": ref("menu"), "showOnPlay": ref("crowdFlags"),
    "caret": ref("nameCaret", "TextMesh")}]})

# The batting controls and their keys; "Change" waits for the next key (ControlsScreen). Any key
# still goes on past the batting order and the results; Continue is the one kept for it.
CONTROL_ROWS = [("SwingLeft", "Swing left"), ("SwingRight", "Swing right"), ("Continue", "Continue"), ("Pause", "Pause")]
def controls_row(k, title):
    y1 = round(0.8 - k * 0.13, 3)
    y0 = round(y1 - 0.11, 3)
    return [text("ctlName%d" % k, "Name", band(y0, y1, 0.04, 0.3), title, 30, "MiddleLeft", GOLD, True),
            text("ctlKeys%d" % k, "Keys", band(y0, y1, 0.32, 0.72), "", 26, "MiddleLeft", WHITE),
            button("ctlChange%d" % k, "ChangeButton", band(y0, y1, 0.75, 0.96), "Change",
                   [call("controlsScreen", "Listen", "Int", intArgument=k)], 26)]
controls_screen = ui("controlsScreen", "ControlsScreen", full, [
    {"type": "Image", "color": [0.02, 0.05, 0.12, 0.85]},
    {"type": "ControlsScreen", "controls": [c for c, _ in CONTROL_ROWS],
     "keyTexts": [ref("ctlKeys%d" % k, "Text") for k in range(len(CONTROL_ROWS))], "hint": ref("ctlHint", "Text")}], [
    panel("ctlPanel", "ControlsPanel", band(0.05, 0.95, 0.1, 0.9), [
        text("ctlTitle", "Title", band(0.84, 0.97, 0.1, 0.9), "Controls", 64, color=GOLD, bold=True)]
        + [o for k, (_, title) in enumerate(CONTROL_ROWS) for o in controls_row(k, title)] + [
        text("ctlHint", "Hint", band(0.16, 0.27, 0.05, 0.95), "", 26, color=SOFT),
        button("ctlReset", "ResetButton", band(0.03, 0.14, 0.1, 0.45), "Usual keys", [call("controlsScreen", "ResetKeys")], 28),
        button("ctlBack", "BackButton", band(0.03, 0.14, 0.55, 0.9), "Back",
               [call("controlsScreen", "SetActive", "Bool", boolArgument=False),
                call("menu", "SetActive", "Bool", boolArgument=True)], 28)], corner=16)], active=False)

# The frame round the button the keys or a controller have selected; MenuHighlight moves it into
# that button. Bars, not a filled image, so the button's label shows through.
HIGHLIGHT = [0.35, 0.95, 1.0, 1]
def menu_highlight(w=5):
    bars = [("Bottom", rect((0, 0), (1, 0), (0, 0), (0, w))), ("Top", rect((0, 1), (1, 1), (0, -w), (0, 0))),
            ("Left", rect((0, 0), (0, 1), (0, 0), (w, 0))), ("Right", rect((1, 0), (1, 1), (-w, 0), (0, 0)))]
    return ui("menuHighlight", "MenuHighlight", full, [], [
        ui("menuHighlight" + n, n, r, [{"type": "Image", "color": HIGHLIGHT, "raycastTarget": False}]) for n, r in bars],
        active=False)

# The scoreboard comes after the batting card, so that its pause button stays on top of the card.
record_button, record_screen = player_record()
# Laid out for 1280x720 (and 720x1280 upright); larger screens draw it larger, text and all.
canvas = ui("canvas", "Canvas", full, [{"type": "Canvas", "referenceResolution": [1280, 720]},
                                      {"type": "MenuHighlight", "frame": ref("menuHighlight"), "nameEntry": ref("nameEntry", "TeamNameEntry"),
                                       "controlsScreen": ref("controlsScreen", "ControlsScreen")}],
            [bat_order, scoreboard, between_pool, between_finals] + overlays + [press] + pause + [
             record_screen, name_screen, controls_screen, menu_highlight()])
objs.append(canvas)
objs.append(menu)
objs.append(swing)

# ---- layouts of their own for a small landscape window and an upright one ----
# The rectangles above are the wide layout. ScreenLayout puts these in their place whenever the
# screen's shape changes: the scoreboard gets a line more (two more upright) so that no word has
# to shrink below 14 px, the pause button moves inside it, and the batting card ends below it.
def place(i, r):
    return {"target": ref(i), "anchorMin": r["anchorMin"], "anchorMax": r["anchorMax"],
            "offsetMin": r["offsetMin"], "offsetMax": r["offsetMax"]}

def line(row, cells):
    """Scoreboard cells (id, x0, x1) on one line (y0, y1) of the scoreboard."""
    return [place(i, band(row[0], row[1], x0, x1)) for i, x0, x1 in cells]

def ball_boxes(row, x0, step, width):
    return line(row, [("ballBox%d" % k, x0 + step * k, x0 + step * k + width) for k in range(6)])

S1, S2, S3 = (0.68, 0.96), (0.36, 0.64), (0.04, 0.32)
# The small scoreboard keeps the height it has on an 800x450 screen on taller ones (4:3), so
# its words keep their size and their spaces.
small = [place("scoreboard", rect((0, 1), (1, 1), (4, -95), (-4, -4))),
         place("pauseButton", rect((1, 0), (1, 1), (-88, 8), (-8, -8))),
         place("batOrder", band(0.085, 0.775, 0.06, 0.93)),
         # Eleven rows need most of the card's height to keep their words at 14 px or more.
         place("cardTitle", band(0.91, 0.99, 0.03, 0.97)), place("cardHeads", band(0.855, 0.91, 0.03, 0.97)),
         place("panelContainer", band(0.02, 0.855, 0.03, 0.97)),
         # The bracket's round names get the room up to the panel's title.
         place("qfHead", band(1.0, 1.1, 0.0, 0.3)), place("sfHead", band(1.0, 1.1, 0.35, 0.65)),
         place("finalHead", band(1.0, 1.1, 0.7, 1.0)),
         place("pressAny", band(0.01, 0.08, 0.25, 0.75)),
         # Between the scoreboard and the batter there is no room for them: beside him, above
         # the fielders of that side.
         place("scoreThisHit", band(0.62, 0.77, 0.54, 0.9)), place("outOverlay", band(0.62, 0.77, 0.1, 0.46)),
]
small += line(S1, [("teamShort", 0.015, 0.09), ("currentRuns", 0.09, 0.17), ("slash", 0.17, 0.185),
                   ("numberOut", 0.185, 0.235), ("vsShortLabel", 0.235, 0.26), ("opposingTeamShort", 0.26, 0.33),
                   ("oversLabel", 0.34, 0.41), ("overStatus", 0.415, 0.48), ("runRateLabel", 0.5, 0.55),
                   ("runRate", 0.555, 0.64), ("targetLabel", 0.66, 0.75), ("requiredRuns", 0.755, 0.85)])
small += line(S2, [("currentBatterName", 0.015, 0.22), ("currentBatterScore", 0.22, 0.28), ("strikeMark", 0.28, 0.3),
                   ("otherBatterName", 0.33, 0.53), ("otherBatterScore", 0.53, 0.59),
                   ("bowlingLabel", 0.615, 0.685), ("bowlerName", 0.695, 0.895)])
small += line(S3, [("teamName", 0.015, 0.2), ("vsLabel", 0.2, 0.225), ("opposingTeamName", 0.225, 0.45)])
small += ball_boxes(S3, 0.47, 0.07, 0.06)

P1, P2, P3, P4 = (0.77, 0.97), (0.52, 0.74), (0.28, 0.5), (0.04, 0.26)
portrait = [place("scoreboard", band(0.775, 1.0, 0, 1, 4)),
            place("pauseButton", rect((1, 1), (1, 1), (-72, -68), (-8, -4))),
            place("batOrder", band(0.075, 0.76, 0.04, 0.96)),
            place("pressAny", band(0.012, 0.065, 0.1, 0.9)),
            place("finalsPanel", band(0.12, 0.88, 0.03, 0.97)),
            # Below the taller scoreboard, clear of the batter.
            place("scoreThisHit", band(0.58, 0.76, 0.3, 0.7)), place("outOverlay", band(0.6, 0.76, 0.2, 0.8))]
portrait += line(P1, [("teamShort", 0.02, 0.14), ("currentRuns", 0.155, 0.295), ("slash", 0.295, 0.32),
                      ("numberOut", 0.32, 0.405), ("vsShortLabel", 0.42, 0.445), ("opposingTeamShort", 0.45, 0.57),
                      ("targetLabel", 0.58, 0.7), ("requiredRuns", 0.71, 0.86)])
portrait += line(P2, [("oversLabel", 0.02, 0.14), ("overStatus", 0.15, 0.26), ("runRateLabel", 0.29, 0.36),
                      ("runRate", 0.37, 0.48), ("currentBatterName", 0.5, 0.8), ("currentBatterScore", 0.8, 0.9),
                      ("strikeMark", 0.9, 0.95)])
portrait += ball_boxes(P3, 0.02, 0.075, 0.065)
portrait += line(P3, [("otherBatterName", 0.5, 0.8), ("otherBatterScore", 0.8, 0.9)])
portrait += line(P4, [("teamName", 0.02, 0.28), ("vsLabel", 0.28, 0.32), ("opposingTeamName", 0.32, 0.58),
                      ("bowlingLabel", 0.64, 0.75), ("bowlerName", 0.75, 0.98)])

record_small, record_portrait = player_record_places()
small += record_small
portrait += record_portrait

# Upright, the view is as wide as the fielders need (with a margin), and as tall as that makes it.
def portrait_fov():
    t = math.radians(tilt)
    fwd3 = (0, -math.sin(t), -math.cos(t))
    widest = 0
    for _, _, (x, y, z) in fielders:
        for dx in (-1.5, 1.5):
            for dy in (0.0, 2.2):
                d = (x + dx - CAM_POS[0], y + dy - CAM_POS[1], z - CAM_POS[2])
                depth = sum(d[k] * fwd3[k] for k in range(3))
                widest = max(widest, abs(d[0]) / depth)
    return round(2 * math.degrees(math.atan(widest * 1.08 * 1280 / 720)), 3)

objs.append({"id": "layout", "name": "ScreenLayout", "components": [{"type": "ScreenLayout",
    "smallPlacements": small, "portraitPlacements": portrait,
    "rows": [], "portraitColumns": 6,
    "fieldCamera": ref("camera", "Camera"), "portraitFieldOfView": portrait_fov()}]})

# Every team of the list can be picked, so every team is in one of the two pools: the first half
# and the second. Each pool needs the player plus four others; the ten default targets cover
# pools of up to seven (pool matches, quarter-final, semi-final, final).
POOL_SPLIT = (len(TEAMS) + 1) // 2
POOLS = [list(range(POOL_SPLIT)), list(range(POOL_SPLIT, len(TEAMS)))]
assert all(5 <= len(p) <= 7 for p in POOLS), "the team list does not fit two pools"
assert all(sum(1 for t in p if TEAMS[t]["skill"] >= 1) >= 5 for p in POOLS), "too few teams with skill"
objs.append({"id": "tournament", "name": "Tournament", "components": [{"type": "TournamentManager",
    "pools": [{"teams": p} for p in POOLS],
    "uiStuff": {"finalBracket": fin, "semiFinalBrackets": sf, "quarterFinalBrackets": qf}}]})
# The batting keys by name; the player's own keys for them come from the preferences.
def control(name, keys):
    return {"name": name, "type": "Keys", "positiveKeys": keys}
objs.append({"id": "controls", "name": "Controls", "components": [
    {"type": "CustomInput", "controlSets": [{"name": "Batting", "controls": [
        control("SwingLeft", ["LeftArrow", "A", "JoystickButton4"]),
        control("SwingRight", ["RightArrow", "D", "JoystickButton5"]),
        control("Continue", ["Space", "Return", "JoystickButton0"]),
        control("Pause", ["Escape", "P", "JoystickButton7"])]}]},
    {"type": "BattingControls"}]})
objs.append({"id": "match", "name": "Match", "components": [{"type": "GameManager",
    "batterMaterial": {"asset": "art/batter_kit.material.json"},
    "fielderMaterial": {"asset": "art/fielder_kit.material.json"},
    "pitchData": ref("pitches", "PitchData"), "hitdata": ref("hitPoint", "HitData"), "ball": ref("ball", "Ball"),
    "batter": ref("batter", "AnimatedSprite"), "pitcher": ref("bowler", "AnimatedSprite"),
    "fieldFarLeft": ref("fieldFarLeft", "AnimatedSprite"), "fieldLeft": ref("fieldLeft", "AnimatedSprite"),
    "fieldRight": ref("fieldRight", "AnimatedSprite"), "fieldFarRight": ref("fieldFarRight", "AnimatedSprite"),
    "swingLeftAnimation": "SwingLeft", "swingRightAnimation": "SwingRight", "oversPerGame": 4,
    "uiInfo": {
        "teamName": ref("teamName", "Text"), "opposingTeamName": ref("opposingTeamName", "Text"),
        "currentBatter": ref("currentBatterName", "Text"), "otherBatter": ref("otherBatterName", "Text"),
        "bowler": ref("bowlerName", "Text"), "overStatus": ref("overStatus", "Text"),
        "currentRuns": ref("currentRuns", "Text"), "scoreThisHit": ref("scoreThisHit", "Text"),
        "teamShorthandName": ref("teamShort", "Text"), "opposingTeamShorthandName": ref("opposingTeamShort", "Text"),
        "requiredRuns": ref("requiredRuns", "Text"), "numberOut": ref("numberOut", "Text"),
        "runRate": ref("runRate", "Text"), "runsPerBowl": [ref("ball%d" % k, "Text") for k in range(6)],
        "numberGameWins": ref("numberGameWins", "Text"), "numberGameLosses": ref("numberGameLosses", "Text"),
        "currentBatterScore": ref("currentBatterScore", "ShadowTextMesh"),
        "otherBatterScore": ref("otherBatterScore", "ShadowTextMesh"),
        "requiredBatterPanels": 11, "batterPanelContainer": ref("panelContainer"),
        "batterPanelTemplate": ref("panelTemplate", "BatterPanel"),
        "batOrderDisplayControl": ref("batOrder"), "gameplayDisplayControl": ref("swingControls"),
        "betweenPoolMatchesEnable": ref("betweenPool"), "betweenFinalsMatchesEnable": ref("betweenFinals"),
        "ingameScoreboardEnable": ref("scoreboard"), "enableToShowOut": ref("outOverlay"),
        "enableToShowWin": ref("winScreen"), "enableToShowLoss": ref("lossScreen"),
        "enableToShowCompleteVictory": ref("completeVictory"),
        "enableWhileMenuOpen": [ref("pressAny", "Text")],
        "quickMatchButton": ref("quickMatchButton"), "tournamentButton": ref("tournamentButton"),
        "continueTournamentButton": ref("continueButton"), "problemText": ref("problemText", "TextMesh"),
        "wicketImage": ref("stumps", "SpriteRenderer"), "wicketNormal": stumpsNormal, "wicketHit": stumpsHit}}]})

# ---- dust where the ball lands: a template copied through PoolMaster, gone after its lifetime ----
def bounce_dust(objs):
    d = SPRITES["dust"]
    sprite = sprite_asset("art/dust.sprite.json", "dust.png", pivot=(d["width"] / 2, d["height"] * 0.2), ppu=90)
    dump("templates/dust.prefab", {"objects": [world("dust", "Dust", (0, 0, 0), [
        {"type": "SpriteRenderer", "sprite": sprite},
        {"type": "Pooler"},
        {"type": "DestroyAfterTime", "time": 0.7},
        {"type": "DustPuff", "startScale": 1.0, "endScale": 2.4}], rot=None)]})
    ball = next(o for o in objs if o.get("id") == "ball")
    ball["components"].append({"type": "BounceDust", "dust": asset("templates/dust.prefab")})

bounce_dust(objs)

# ---- a burst of sparks off the bat on a six: a pooled particle effect ----
def six_burst(objs):
    dump("art/burst.material.json", {"type": "Material", "shaderName": "Unlit/Transparent",
                                     "mainTexture": asset("art/gen/dust.png")})
    # A short spray that falls back under gravity; every spark is gone well before the copy
    # goes back to the pool.
    dump("templates/six_burst.prefab", {"objects": [world("sixBurst", "SixBurst", (0, 0, 0), [
        {"type": "ParticleSystem", "sharedMaterial": asset("art/burst.material.json"),
         "startLifetime": 0.9, "startSpeed": 6.0, "startSize": 0.6, "startColor": [1.0, 0.95, 0.55, 1],
         "rateOverTime": 500, "duration": 0.12, "looping": False, "coneAngle": 70,
         "gravityModifier": 0.8, "maxParticles": 100},
        {"type": "ParticleVFX"},
        {"type": "DestroyAfterTime", "time": 1.2}], rot=None)]})
    ball = next(o for o in objs if o.get("id") == "ball")
    ball["components"].append({"type": "SixBurst", "burst": asset("templates/six_burst.prefab")})

six_burst(objs)

# ---- the field after a hit: the camera after the ball, runs between the wickets, flying stumps ----
def shot_payoff(objs):
    ids = {o["id"]: o for o in walk(objs) if "id" in o}
    # The ball's picture on a child, so that it can roll while the ball itself keeps facing the
    # camera; it rolls only along the ground (the payoff switches it on).
    ball = ids["ball"]
    picture = next(c for c in ball["components"] if c["type"] == "SpriteRenderer")
    ball["components"].remove(picture)
    ball.setdefault("children", []).append(world("ballPicture", "Picture", (0, 0, 0), [
        picture, {"type": "MovementCausesRolling", "radius": 0.145, "enabled": False}], rot=None))
    # The camera turns after a big hit, no further than the field picture reaches.
    ids["camera"]["components"].append({"type": "CameraFollow", "turnRate": 3, "maxYaw": 13, "maxPitchUp": 10,
                                        "backdrop": ref("field", "Transform")})
    # Bails and the middle stump, cut from the standing stumps' picture; hidden until a wicket.
    stump = sprite_asset("art/stump_piece.sprite.json", "stumps.png", rect=(20, 2, 9, 80), pivot=(4.5, 40), ppu=85)
    bail = sprite_asset("art/bail_piece.sprite.json", "stumps.png", rect=(11, 81, 14, 6), pivot=(7, 3), ppu=85)
    pieces = []
    for i, sprite, size in (("bailLeft", bail, (0.14, 0.05, 0.05)), ("bailRight", bail, (0.14, 0.05, 0.05)),
                            ("flyingStump", stump, (0.08, 0.94, 0.08))):
        objs.append(world(i, i[0].upper() + i[1:], (0, 0.5, BAT_STUMPS_Z), [
            {"type": "SpriteRenderer", "sprite": sprite},
            {"type": "BoxCollider", "size": list(size)},
            {"type": "Rigidbody", "mass": 0.1, "useGravity": True, "angularDrag": 0.4}]))
        pieces.append(ref(i, "Rigidbody"))
    objs.append({"id": "payoff", "name": "ShotPayoff", "components": [{"type": "ShotPayoff",
        "ball": ref("ball", "Rigidbody"), "ballRolling": ref("ballPicture", "MovementCausesRolling"),
        "cameraFollow": ref("camera", "CameraFollow"),
        "striker": ref("batter", "AnimatedSprite"), "nonStriker": ref("nonStriker", "AnimatedSprite"),
        "keeper": ref("keeper", "AnimatedSprite"),
        "strikerEnd": ref("strikerEndHome", "Transform"), "nonStrikerEnd": ref("nonStrikerEndHome", "Transform"),
        "fielders": [ref(i, "AnimatedSprite") for i, _, _ in fielders],
        "fielderHomes": [ref(i + "Home", "Transform") for i, _, _ in fielders],
        "crowd": ref("crowdJump", "Transform"), "offWhilePlaying": [ref("hideBehind")],
        "stumps": ref("stumps", "SpriteRenderer"), "stumpPieces": pieces,
        "sixStamp": tr("shotSix"), "fourStamp": tr("shotFour"),
        # The stadium of the field picture: centred ten metres out from the bowler's stumps.
        "fieldCentre": [0, 0, round(BOWL_STUMPS_Z - 10, 4)], "ropeRadius": 60, "standsRadius": 67}]})
    # The total counts up to a hit's runs.
    ids["currentRuns"]["components"].append({"type": "CountUpText", "rate": 14})

# ---- clouds drifting slowly over the stands, in front of the field picture ----
def clouds(objs):
    field = next(o for o in objs if o.get("id") == "field")
    s = SPRITES["ground"]
    ppu = G["focal"] / GROUND_D
    hw, hh = 0.5 * s["width"] / ppu, 0.5 * s["height"] / ppu
    cloud = sprite_asset("art/cloud.sprite.json", "cloud.png", ppu=round(ppu / 1.6, 4))
    # Sky above the roof of the stands far away: rows of the picture above it.
    top = picture_row(28.0, 160.0)
    for k, (x, row, speed) in enumerate(((-0.55, 0.25, 0.35), (0.1, 0.6, 0.25), (0.62, 0.1, 0.3), (-0.15, 1.1, 0.2))):
        y = hh - 2 * hh * (top * row) / s["height"]
        field["children"].append(world("cloud%d" % k, "Cloud%d" % k, (round(x * hw, 3), round(y, 3), -3), [
            {"type": "SpriteRenderer", "sprite": cloud, "color": [1, 1, 1, 0.9]},
            {"type": "ConstantMotion", "motion": [speed, 0, 0], "affectLocalPosition": True},
            {"type": "WrapAround", "minX": round(-hw - 10, 3), "maxX": round(hw + 10, 3)}], rot=None))

# ---- the sounds of play, made by tools/sound_gen at build time ----
def match_sounds(objs):
    match = next(o for o in objs if o.get("id") == "match")
    clip = lambda name: asset("audio/gen/%s.wav" % name)
    match["components"].append({"type": "MatchSounds", "runUp": clip("run_up"), "batOnBall": clip("bat"),
        "ballOnStumps": clip("stumps"), "crowdMurmur": clip("crowd_murmur"), "fourCheer": clip("cheer"),
        "sixRoar": clip("roar"), "menuClick": clip("click")})

match_sounds(objs)

# ---- the timing cue: a ring closing on the bat, and a word on each swing ----
def delivery_bounce(objs):
    ball = next(o for o in objs if o.get("id") == "ball")
    ball["components"].append({"type": "DeliveryBounce", "radius": BALL_RADIUS, "bounciness": BOUNCINESS})

def ring_png(rel, size=128, outer=60.0, width=13.0):
    """A white ring with soft edges, tinted by its renderer."""
    rows = []
    c = (size - 1) / 2.0
    for y in range(size):
        row = bytearray()
        for x in range(size):
            d = math.hypot(x - c, y - c)
            edge = min(outer - d, d - (outer - width))  # > 0 inside the band
            a = max(0.0, min(1.0, edge + 0.5))
            glow = max(0.0, 1 - abs(d - (outer - width / 2)) / (width * 1.6)) * 0.35
            row += bytes([255, 255, 255, int(round(255 * max(a, glow)))])
        rows.append(bytes(row))
    write_png(os.path.join(A, rel), size, size, rows)

def timing_cue(objs):
    ring_png("art/cue_ring.png")
    dump("art/cue_ring.sprite.json", {"type": "Sprite", "texture": asset("art/cue_ring.png"), "pixelsPerUnit": 100})
    objs.append(world("timingCue", "TimingCue", (0, 1, HIT_Z + 0.3), [
        {"type": "SpriteRenderer", "sprite": asset("art/cue_ring.sprite.json"), "sortingOrder": 4, "enabled": False},
        {"type": "TimingCue", "ring": ref("timingCue", "SpriteRenderer"), "word": ref("timingWord", "Text"),
         "wordFace": ref("timingWordFace", "Text"),
         "perfectText": tr("timingPerfect"), "earlyText": tr("timingEarly"), "lateText": tr("timingLate"),
         "tooEarlyText": tr("timingTooEarly"), "tooLateText": tr("timingTooLate"), "openScale": 5}]))
    # Under the runs of a hit, over the pitch in front of the batter; a dark copy under the face.
    word = dict(text("timingWord", "TimingWord", band(0.36, 0.46, 0.25, 0.75), "", 56, color=[0.05, 0.08, 0.2, 0.85],
                     bold=True, active=False),
                children=[text("timingWordFace", "Face", rect((0, 0), (1, 1), (-2, 2), (-2, 2)), "", 56, color=GOLD, bold=True)])
    canvas = next(o for o in objs if o.get("id") == "canvas")
    kids = canvas["children"]
    kids.insert(next(k for k, o in enumerate(kids) if o.get("id") == "scoreboard") + 1, word)
    layout = next(c for c in next(o for o in objs if o.get("id") == "layout")["components"] if c["type"] == "ScreenLayout")
    layout["portraitPlacements"].append(place("timingWord", band(0.22, 0.28, 0.1, 0.9)))

def tr(name):
    return {"index": ENGLISH[name][0], "translator": TRANSLATOR}

def walk(objects):
    for o in objects:
        yield o
        yield from walk(o.get("children", []))

def localise(objects):
    """Each text whose words are a text of the tables follows the player's language."""
    by_text = {}
    for name, (_, t) in ENGLISH.items():
        assert t not in by_text, "two table entries read %r" % t
        by_text[t] = name
    for o in walk(objects):
        for c in list(o.get("components", [])):
            if c["type"] in ("Text", "TextMesh") and c.get("text") in by_text:
                o["components"].append({"type": "TranslatedText", "value": tr(by_text[c["text"]])})

def language_menu(objects):
    """The texts of the tables that are not on a text of their own (the menu's language item is
    built with the menu)."""
    ids = {o["id"]: o for o in walk(objects) if "id" in o}
    ui_info = next(c for c in ids["match"]["components"] if c["type"] == "GameManager")["uiInfo"]
    ui_info["wicketHitText"] = tr("outWicketHit")
    ui_info["bowledText"] = tr("outBowled")
    screen = next(c for c in ids["controlsScreen"]["components"] if c["type"] == "ControlsScreen")
    screen["idleHint"] = tr("controlsIdleHint")
    screen["listenHint"] = tr("controlsListenHint")
    ads = next(c for c in ids["ads"]["components"] if c["type"] == "AdmobManager")
    ads["advertTitle"] = tr("advertisement")
    ads["advertCountdown"] = tr("advertCloses")

def splash_languages(objects):
    """The splash comes up in the language kept from an earlier start."""
    objects.insert(0, {"id": "language", "name": "Language", "components": [{"type": "LanguageChoice", "languages": LANGUAGES}]})
    localise(objects)
    return objects

def sound_button(objects):
    """The menu's sound item, the last of the top row before the title: each press a step
    quieter, then off."""
    ids = {o["id"]: o for o in walk(objects) if "id" in o}
    b = witem("soundButton", "SoundButton", (SMALL_X[3], TOP_Y, SMALL_W, 52), ENGLISH["soundVolume"][1],
              [msg("NextSetting")], 24)
    # The label's TranslatedText comes from localise(), as the label reads a table's text.
    b["components"].append({"type": "SoundSettings", "label": ref("soundButtonLabel", "TranslatedText"),
                            "volumeText": tr("soundVolume"), "offText": tr("soundOff")})
    ids["modes"]["children"].append(b)

# ---- the chase beside the scoreboard, the summary after a match, the next match's opponent ----
def scoreboard_band(layout):
    """The scoreboard's band (y0, y1) of the screen in each layout."""
    return {"wide": (0.855, 1.0), "small": (0.78, 1.0), "portrait": (0.775, 1.0)}[layout]

def below_board(layout, y0, y1, x0, x1):
    """A band of the screen given relative to the scoreboard, which it hangs from."""
    b0, b1 = scoreboard_band(layout)
    h = b1 - b0
    return band(round((y0 - b0) / h, 4), round((y1 - b0) / h, 4), x0, x1)

def chase_tab(objects):
    """A tab under the scoreboard's left end: "Need 23 from 14", then how the innings ended. It
    gives way to the batting card, which comes up under the scoreboard, and to the runs of a hit
    and the wicket's overlay, which stand where it would upright and in a small window."""
    ids = {o["id"]: o for o in walk(objects) if "id" in o}
    words = text("chaseText", "Chase", band(0.06, 0.94, 0.04, 0.96), "", 26, color=GOLD, bold=True, minsize=14)
    body = ui("chaseBody", "Body", full, [nine(PANEL, 10, [0.55, 0.6, 0.8, 1])], [words], active=False)
    texts = {k: tr(v) for k, v in [
        ("need", "chaseNeed"), ("fromBalls", "chaseFromBalls"), ("lastBall", "chaseLastBall"), ("level", "chaseLevel"),
        ("won", "won"), ("wonBy", "wonBy"), ("wickets", "wickets"), ("wicket", "oneWicket"),
        ("ballsToSpare", "ballsToSpare"), ("ballToSpare", "oneBallToSpare"), ("lostByRuns", "lostByRuns"),
        ("lostByRun", "lostByOneRun"), ("tied", "tied")]}
    tab = ui("chaseTab", "ChaseTab", below_board("wide", 0.795, 0.852, 0.005, 0.29), [
        {"type": "ChaseLabel", "text": ref("chaseText", "Text"), "body": ref("chaseBody"),
         "giveWayTo": [ref("scoreThisHit"), ref("outOverlay"), ref("batOrder")], "texts": texts}], [body])
    ids["scoreboard"]["children"].append(tab)
    layout = next(c for c in ids["layout"]["components"] if c["type"] == "ScreenLayout")
    layout["smallPlacements"].append(place("chaseTab", below_board("small", 0.7, 0.775, 0.005, 0.52)))
    layout["portraitPlacements"].append(place("chaseTab", below_board("portrait", 0.733, 0.772, 0.01, 0.62)))

def match_summary(objects):
    """The win and loss screens grow a summary: the margin, the score and target, the best
    batter; and after a quick match "Play again" with the same teams beside "Menu". Menu comes
    first, so that the keys' selection and any other press go back to the menu as before."""
    ids = {o["id"]: o for o in walk(objects) if "id" in o}
    for i in ("winScreen", "lossScreen"):
        screen = ids[i]
        ids[i + "Panel"]["rect"] = band(0.1, 0.9, 0.1, 0.9)
        ids[i + "Text"]["rect"] = band(0.79, 0.97, 0.05, 0.95)
        ids[i + "Note"]["rect"] = band(0.7, 0.79, 0.05, 0.95)
        choices = ui(i + "Choices", "Choices", band(0.05, 0.24, 0.08, 0.92), [], [
            exclusive(button(i + "Menu", "MenuButton", band(0.0, 1.0, 0.54, 1.0), "Menu", [call("match", "BackToMenu")], 38)),
            exclusive(button(i + "Again", "PlayAgainButton", band(0.0, 1.0, 0.0, 0.46), "Play again", [call("match", "PlayAgain")], 38))])
        ids[i + "Panel"]["children"] += [
            text(i + "Margin", "Margin", band(0.55, 0.68, 0.04, 0.96), "", 44, color=GOLD, bold=True),
            text(i + "Score", "Score", band(0.43, 0.54, 0.04, 0.96), "", 32, color=WHITE),
            text(i + "Best", "BestBatter", band(0.32, 0.42, 0.04, 0.96), "", 28, color=SOFT),
            choices]
        screen["components"].append({"type": "MatchSummary", "chase": ref("chaseTab", "ChaseLabel"),
            "margin": ref(i + "Margin", "Text"), "score": ref(i + "Score", "Text"), "bestBatter": ref(i + "Best", "Text"),
            "choices": ref(i + "Choices"), "scoreText": tr("summaryScore"), "bestBatterText": tr("bestBatter")})

def next_match(objects):
    """Between tournament matches: the next opponent and the target, under the record or the
    bracket; and the player's own team marked on the bracket."""
    ids = {o["id"]: o for o in walk(objects) if "id" in o}
    for panel_id, r in (("poolPanel", band(0.04, 0.17, 0.05, 0.95)), ("finalsPanel", band(0.012, 0.092, 0.05, 0.95))):
        ids[panel_id]["children"].append(text(panel_id + "Next", "NextMatch", r, "", 30, color=GOLD, bold=True,
                                              comps=[{"type": "NextMatchLabel", "text": tr("nextMatch")}]))
    stuff = next(c for c in ids["tournament"]["components"] if c["type"] == "TournamentManager")["uiStuff"]
    brackets = [("qf%d" % k, f) for k, f in enumerate(stuff["quarterFinalBrackets"])]
    brackets += [("sf%d" % k, f) for k, f in enumerate(stuff["semiFinalBrackets"])] + [("final", stuff["finalBracket"])]
    for prefix, fields in brackets:
        for k in (1, 2):
            slot = ids[prefix + "Slot%d" % k]
            # Behind the name: a gold band while the slot holds the player's team.
            own = ui(prefix + "Own%d" % k, "OwnTeam", full, [{"type": "Image", "color": [1, 0.83, 0.3, 0.5], "raycastTarget": False}],
                     active=False)
            slot.setdefault("children", []).insert(0, own)
            fields["ownTeam%d" % k] = ref(prefix + "Own%d" % k)

chase_tab(objs)
match_summary(objs)
next_match(objs)
delivery_bounce(objs)
timing_cue(objs)
language_menu(objs)
sound_button(objs)
localise(objs)
shot_payoff(objs)
clouds(objs)

dump("scenes/match.json", {"objects": objs})
print("wrote", len(objs), "root objects")

# ---- the splash: shown for a second, then the match scene (build index 1) ----
dump("scenes/splash.json", {"objects": splash_languages([
    {"id": "camera", "name": "Main Camera", "tag": "MainCamera", "transform": {"position": [0, 0, -10]},
     "components": [{"type": "Camera", "clearFlags": "SolidColor", "backgroundColor": [0.04, 0.08, 0.2, 1]}]},
    {"id": "splash", "name": "Splash", "components": [{"type": "Splash"}]},
    ui("canvas", "Canvas", full, [{"type": "Canvas"}], [
        ui("splashImage", "Picture", full, [{"type": "Image", "sprite": SPLASH, "preserveAspect": True, "raycastTarget": False}]),
        text("splashTitle", "Title", band(0.8, 0.95, 0.1, 0.9), "CRICKET", 110, color=GOLD, bold=True)])])})
dump("scenes/build.json", {"scenes": ["scenes/splash.json", "scenes/match.json", "scenes/sample.json"]})
