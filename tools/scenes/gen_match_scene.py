#!/usr/bin/env python3
"""Writes assets/scenes/match.json, the batter panel template and the figures' sheets."""
import json, os, sys

ROOT = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
A = os.path.join(ROOT, "assets")

def dump(rel, obj):
    p = os.path.join(A, rel)
    os.makedirs(os.path.dirname(p), exist_ok=True)
    with open(p, "w") as f:
        json.dump(obj, f, indent=1)
        f.write("\n")

def ref(i, comp=None):
    r = {"ref": i}
    if comp: r["component"] = comp
    return r

def rect(amin, amax, omin=(0, 0), omax=(0, 0)):
    return {"anchorMin": list(amin), "anchorMax": list(amax), "offsetMin": list(omin), "offsetMax": list(omax)}

def ui(i, name, r, comps=(), children=(), active=True, **extra):
    o = {"id": i, "name": name, "rect": r, "components": list(comps)}
    if children: o["children"] = list(children)
    if not active: o["active"] = False
    o.update(extra)
    return o

def text(i, name, r, t="", size=20, active=True, comps=()):
    return ui(i, name, r, [{"type": "Text", "text": t, "fontSize": size, "raycastTarget": False}] + list(comps), active=active)

def button(i, name, r, label, calls):
    return ui(i, name, r, [{"type": "Image", "color": [0.2, 0.3, 0.6, 1]},
                           {"type": "Button", "onClick": calls}],
              [text(i + "Label", "Label", rect((0, 0), (1, 1)), label, 24)])

def call(target, method, kind="None", **arg):
    c = {"target": ref(target), "method": method, "argumentKind": kind}
    c.update(arg)
    return c

def world(i, name, pos, comps=(), active=True, tag=None, children=()):
    o = {"id": i, "name": name, "transform": {"position": list(pos)}, "components": list(comps)}
    if tag: o["tag"] = tag
    if not active: o["active"] = False
    if children: o["children"] = list(children)
    return o

# ---- sheets (placeholder rectangles; the frame timings are the real ones) ----
def frames(prefix, n, w, h, pivot=(0.5, 0)):
    return [{"name": "%s%d" % (prefix, k), "rect": [k * w, 0, w, h], "pivot": list(pivot)} for k in range(n)]

def anim(name, first, last, repeat="Loop", nxt="", messages=()):
    a = {"name": name, "frameFirst": first, "frameLast": last, "repeat": repeat}
    if nxt: a["nextAnimation"] = nxt
    if messages: a["messages"] = [{"frame": f, "message": m} for f, m in messages]
    return a

def sheet(rel, name, nframes, w, h, anims):
    dump(rel, {"objects": [{"id": "sheet", "name": name, "components": [
        {"type": "SpriteSheet", "frames": frames(name, nframes, w, h), "pixelsPerUnit": 64, "animations": anims}]}]})

# Batter: stance 0-1, left swing 2-7 (contact at 5), right swing 8-13 (contact at 11).
sheet("art/batter.sheet.json", "batter", 14, 64, 96, [
    anim("Idle", 0, 1),
    anim("SwingLeft", 2, 7, "PlayAnimation", "Idle", [(5, "HitNow")]),
    anim("SwingRight", 8, 13, "PlayAnimation", "Idle", [(11, "HitNow")]),
])
# Bowler: stand 0-1, run-up 2-13 with the release at frame 11.
sheet("art/bowler.sheet.json", "bowler", 14, 64, 96, [
    anim("Idle", 0, 1),
    anim("Pitch", 2, 13, "PlayAnimation", "Idle", [(11, "PitchNow")]),
])
# Fielder: stand 0-1, dive 2-5.
sheet("art/fielder.sheet.json", "fielder", 6, 64, 64, [
    anim("Stand", 0, 1),
    anim("Dive", 2, 5, "PlayAnimation", "Stand"),
])
dump("art/stumps_standing.sprite.json", {"type": "Sprite", "rect": [0, 0, 24, 48], "pivot": [12, 0], "pixelsPerUnit": 64})
dump("art/stumps_hit.sprite.json", {"type": "Sprite", "rect": [24, 0, 32, 48], "pivot": [16, 0], "pixelsPerUnit": 64})
for side in ("batter", "fielder"):
    dump("art/%s_kit.material.json" % side, {"type": "Material", "shaderName": "Sprites/Kit", "colors": [
        {"name": "_Primary", "value": [1, 1, 1, 1]}, {"name": "_Secondary", "value": [1, 1, 1, 1]},
        {"name": "_Skin", "value": [1, 1, 1, 1]}]})

# ---- batter panel template: one row of the batting card ----
cols = [("Name", 0.0, 0.28), ("OutReason", 0.28, 0.58), ("Runs", 0.58, 0.66), ("Balls", 0.66, 0.74),
        ("SR", 0.74, 0.84), ("Fours", 0.84, 0.89), ("Sixes", 0.89, 0.94), ("FOW", 0.94, 1.0)]
panel_children = [ui("highlight", "Highlight", rect((0, 0), (1, 1)), [{"type": "Image", "color": [1, 0.9, 0.2, 0.4], "raycastTarget": False}], active=False)]
panel_children += [text("t" + c, c, rect((a, 0), (b, 1)), "", 16) for c, a, b in cols]
dump("templates/batter_panel.prefab", {"objects": [ui("panel", "BatterPanel", rect((0, 0), (1, 1), (4, 1), (-4, -1)), [
    {"type": "Image", "color": [1, 1, 1, 1], "raycastTarget": False},
    {"type": "BatterPanel", "tName": ref("tName", "Text"), "tOutReason": ref("tOutReason", "Text"),
     "tRuns": ref("tRuns", "Text"), "tBalls": ref("tBalls", "Text"), "tSR": ref("tSR", "Text"),
     "tFours": ref("tFours", "Text"), "tSixes": ref("tSixes", "Text"), "tFOW": ref("tFOW", "Text"),
     "colorThisToShowOutStatus": ref("panel", "Image"), "enableToHighlight": ref("highlight")}], panel_children)]})

# ---- the scene ----
objs = []
objs.append({"id": "camera", "name": "Main Camera", "tag": "MainCamera",
             "transform": {"position": [0, 4, -8], "rotation": [12, 0, 0]},
             "components": [{"type": "Camera", "fieldOfView": 50, "farClipPlane": 200}]})
objs.append({"id": "ads", "name": "Ads", "components": [{"type": "AdmobManager", "isInterstitial": True}]})
objs.append({"id": "teams", "name": "Teams", "components": [{"type": "TeamData", "readFrom": {"asset": "teams/teams.txt"}}]})
for sid in ("batter", "bowler", "fielder"):
    objs.append({"template": "art/%s.sheet.json" % sid, "id": sid + "Sheet", "name": sid.capitalize() + "Sheet"})

# Ball, hit point, deliveries, ground and hiding zones.
objs.append(world("ball", "Ball", (0, 1.2, 18), [
    {"type": "SphereCollider", "radius": 0.12},
    {"type": "Rigidbody", "mass": 0.16, "useGravity": True, "collisionDetectionMode": "ContinuousDynamic"},
    {"type": "Ball"}], active=False, tag="Ball"))

V = lambda x, y, z: [x, y, z]
hits = [
    ("sixRightBack", V(14, 16, -22)), ("sixLeftBack", V(-14, 16, -22)), ("sixRightFront", V(16, 18, 26)),
    ("sixLeftFront", V(-16, 18, 26)), ("fourRightWall", V(30, 2, 10)), ("fourLeftWall", V(-30, 2, 10)),
    ("threeRight", V(12, 6, 22)), ("threeLeft", V(-12, 6, 22)), ("twoRightFielder", V(8, 3, 16)),
    ("twoLeftFielder", V(-8, 3, 16)), ("outLeft", V(-5, 14, 12)), ("outRight", V(5, 14, 12)),
    ("outRight2", V(9, 2, 19)), ("outLeft2", V(-9, 2, 19))]
objs.append(world("hitPoint", "HitPoint", (0, 1, 0.6), [{"type": "HitData", "hits": [
    {"name": n, "ballVelocity": v, "ballForce": [0, -2, 0]} for n, v in hits]}]))

def w(lo, hi, side, hit):
    return {"time": {"min": lo, "max": hi}, "onInputType": side, "hitType": hit}

O = [0, 1.2, 18]
pitches = [
    # A straight ball: every result reachable by timing; left and right sixes in the middle.
    {"name": "Straight", "ballOrigin": O, "ballVelocity": [0, -0.6, -25], "ballForce": [0, 0, 0], "strikeTimes": [
        w(0.40, 0.50, "Either", "outLeft"), w(0.50, 0.58, "Either", "twoLeftFielder"),
        w(0.58, 0.66, "Left", "sixLeftFront"), w(0.58, 0.66, "Right", "sixRightFront"),
        w(0.66, 0.74, "Either", "fourRightWall"), w(0.74, 0.82, "Either", "threeRight"),
        w(0.82, 0.92, "Either", "outRight2")]},
    # Off-stump seamer that hits the stumps unless played.
    {"name": "Seamer", "ballOrigin": [0.3, 1.2, 18], "ballVelocity": [-0.4, -0.8, -24], "ballForce": [0, -1, 0],
     "hitsWicket": True, "hitsWicketAtTime": 0.95, "strikeTimes": [
        w(0.45, 0.55, "Right", "outRight"), w(0.55, 0.63, "Left", "fourLeftWall"),
        w(0.55, 0.63, "Right", "twoRightFielder"), w(0.63, 0.71, "Either", "sixRightBack"),
        w(0.71, 0.80, "Either", "threeLeft")]},
    # Slower ball: later windows.
    {"name": "Slower", "ballOrigin": O, "ballVelocity": [0, 0.5, -18], "ballForce": [0, -3, 0], "strikeTimes": [
        w(0.60, 0.70, "Either", "outLeft2"), w(0.70, 0.78, "Left", "twoLeftFielder"),
        w(0.70, 0.78, "Right", "fourRightWall"), w(0.78, 0.86, "Either", "sixLeftBack"),
        w(0.86, 0.95, "Either", "threeRight")]},
    # Yorker at the stumps.
    {"name": "Yorker", "ballOrigin": O, "ballVelocity": [0, -1.4, -26], "ballForce": [0, 0, 0],
     "hitsWicket": True, "hitsWicketAtTime": 0.85, "strikeTimes": [
        w(0.45, 0.53, "Either", "outLeft"), w(0.53, 0.61, "Either", "twoRightFielder"),
        w(0.61, 0.69, "Right", "sixRightFront"), w(0.61, 0.69, "Left", "fourLeftWall"),
        w(0.69, 0.78, "Either", "outRight")]},
    # Bouncer: a pull to the left for six, a hook to the right for four.
    {"name": "Bouncer", "ballOrigin": O, "ballVelocity": [0, 3, -24], "ballForce": [0, -6, 0], "strikeTimes": [
        w(0.50, 0.60, "Either", "outRight2"), w(0.60, 0.68, "Left", "sixLeftBack"),
        w(0.60, 0.68, "Right", "fourRightWall"), w(0.68, 0.76, "Either", "threeLeft"),
        w(0.76, 0.85, "Either", "twoLeftFielder")]},
    # Wide outswinger: nothing better than a four.
    {"name": "Outswinger", "ballOrigin": [-0.3, 1.2, 18], "ballVelocity": [0.8, -0.5, -24], "ballForce": [0.6, 0, 0],
     "strikeTimes": [
        w(0.48, 0.56, "Either", "twoRightFielder"), w(0.56, 0.64, "Right", "fourRightWall"),
        w(0.56, 0.64, "Left", "threeLeft"), w(0.64, 0.74, "Either", "outLeft2")]},
]
objs.append({"id": "pitches", "name": "Pitches", "components": [{"type": "PitchData", "pitches": pitches}]})

objs.append(world("ground", "Ground", (0, -0.5, 20), [{"type": "BoxCollider", "size": [120, 1, 120]}], tag="Ground"))
for i, name, pos, size in [("hideBehind", "HideBehind", (0, 5, -6), (80, 20, 2)),
                           ("hideLeft", "HideLeft", (-45, 5, 20), (2, 40, 120)),
                           ("hideRight", "HideRight", (45, 5, 20), (2, 40, 120)),
                           ("hideFar", "HideFar", (0, 5, 65), (100, 40, 2)),
                           ("hideSky", "HideSky", (0, 40, 20), (100, 2, 120))]:
    objs.append(world(i, name, pos, [{"type": "BoxCollider", "isTrigger": True, "size": list(size)}], tag="HideBall"))

stumpsNormal = {"asset": "art/stumps_standing.sprite.json"}
stumpsHit = {"asset": "art/stumps_hit.sprite.json"}
objs.append(world("stumps", "Stumps", (0, 0, -0.4), [{"type": "SpriteRenderer", "sprite": stumpsNormal}]))

def figure(i, name, pos, sheet, start, material, extra=()):
    return world(i, name, pos, [
        {"type": "SpriteRenderer", "sharedMaterial": {"asset": material}},
        {"type": "AnimatedSprite", "sheet": ref(sheet, "SpriteSheet"), "startAnimation": start}] + list(extra))

objs.append(figure("batter", "Batter", (0, 0, 0), "batterSheet", "Idle", "art/batter_kit.material.json",
                   [{"type": "PersonMessageHandler"}]))
objs.append(figure("bowler", "Bowler", (0, 0, 19), "bowlerSheet", "Idle", "art/fielder_kit.material.json",
                   [{"type": "PersonMessageHandler"}]))
fielders = [("fieldFarLeft", "FielderFarLeft", (-18, 0, 14)), ("fieldLeft", "FielderLeft", (-7, 0, 22)),
            ("fieldRight", "FielderRight", (7, 0, 22)), ("fieldFarRight", "FielderFarRight", (18, 0, 14))]
for i, name, pos in fielders:
    objs.append(figure(i, name, pos, "fielderSheet", "Stand", "art/fielder_kit.material.json", [
        {"type": "BoxCollider", "isTrigger": True, "center": [0, 1, 0], "size": [1.6, 2, 1.2]},
        {"type": "OnHitByBallAnimate", "animation": "Dive"}]))

# ---- UI ----
full = rect((0, 0), (1, 1))
def band(y0, y1, x0=0.0, x1=1.0):
    return rect((x0, y0), (x1, y1))

menu = ui("menu", "Menu", full, [{"type": "Image", "color": [0.05, 0.25, 0.1, 1]}], [
    text("title", "Title", band(0.7, 0.9, 0.2, 0.8), "Cricket", 48),
    button("quickMatchButton", "QuickMatchButton", band(0.45, 0.6, 0.3, 0.7), "Quick Match",
           [call("match", "SetTournamentMode", "Bool", boolArgument=False), call("match", "StartGame"),
            call("menu", "SetActive", "Bool", boolArgument=False)]),
    button("tournamentButton", "TournamentButton", band(0.25, 0.4, 0.3, 0.7), "Tournament",
           [call("match", "SetTournamentMode", "Bool", boolArgument=True), call("match", "StartGame"),
            call("menu", "SetActive", "Bool", boolArgument=False)]),
])

runs_per_bowl = [text("ball%d" % k, "Ball%d" % k, band(0.0, 0.3, 0.5 + 0.08 * k, 0.57 + 0.08 * k), "-", 18) for k in range(6)]
scoreboard = ui("scoreboard", "Scoreboard", band(0.82, 1.0), [{"type": "Image", "color": [0, 0, 0, 0.6], "raycastTarget": False}], [
    text("teamName", "TeamName", band(0.66, 1.0, 0.0, 0.25), "", 18),
    text("teamShort", "TeamShort", band(0.33, 0.66, 0.0, 0.08), "", 18),
    text("currentRuns", "Runs", band(0.33, 0.66, 0.08, 0.16), "0", 22),
    text("numberOut", "Wickets", band(0.33, 0.66, 0.16, 0.22), "0", 22),
    text("overStatus", "Overs", band(0.33, 0.66, 0.22, 0.3), "0.0", 22),
    text("runRate", "RunRate", band(0.0, 0.33, 0.0, 0.15), "0", 16),
    text("requiredRuns", "Target", band(0.0, 0.33, 0.15, 0.3), "", 16),
    text("opposingTeamName", "OpposingTeamName", band(0.66, 1.0, 0.5, 0.8), "", 18),
    text("opposingTeamShort", "OpposingTeamShort", band(0.33, 0.66, 0.5, 0.58), "", 18),
    text("bowlerName", "Bowler", band(0.33, 0.66, 0.6, 0.85), "", 18),
    text("currentBatterName", "CurrentBatter", band(0.66, 1.0, 0.3, 0.45), "", 16),
    text("currentBatterScore", "CurrentBatterScore", band(0.66, 1.0, 0.45, 0.5), "0", 16, comps=[{"type": "ShadowTextMesh"}]),
    text("otherBatterName", "OtherBatter", band(0.33, 0.66, 0.3, 0.45), "", 16),
    text("otherBatterScore", "OtherBatterScore", band(0.33, 0.66, 0.45, 0.5), "0", 16, comps=[{"type": "ShadowTextMesh"}]),
] + runs_per_bowl)

swing = ui("swingControls", "SwingControls", band(0.0, 0.3), [], [
    button("swingLeftButton", "SwingLeftButton", band(0.1, 0.9, 0.02, 0.3), "<", [call("match", "SwingLeft")]),
    button("swingRightButton", "SwingRightButton", band(0.1, 0.9, 0.7, 0.98), ">", [call("match", "SwingRight")]),
])

press = text("pressAny", "PressAnyKey", band(0.02, 0.1, 0.3, 0.7), "Press any key", 20)
bat_order = ui("batOrder", "BattingOrder", band(0.1, 0.8, 0.1, 0.9), [{"type": "Image", "color": [0.1, 0.1, 0.2, 0.9]}], [
    ui("panelContainer", "BatterPanels", band(0.0, 1.0), [], [
        {"template": "templates/batter_panel.prefab", "id": "panelTemplate", "name": "BatterPanelTemplate"}])])

def bracket_ui(prefix, x0, x1, y0, y1):
    def mark(k, what):
        return ui("%s%s%d" % (prefix, what, k), "%s%d" % (what, k),
                  band(y0 + (y1 - y0) * (0.5 if k == 1 else 0), y0 + (y1 - y0) * (1 if k == 1 else 0.5), x1, x1 + 0.03),
                  [{"type": "Text", "text": "W" if what == "Win" else "L", "fontSize": 14}], active=False)
    objs_ = [text(prefix + "Name1", "Team1", band(y0 + (y1 - y0) * 0.5, y1, x0, x1), "", 14),
             text(prefix + "Name2", "Team2", band(y0, y0 + (y1 - y0) * 0.5, x0, x1), "", 14),
             mark(1, "Loss"), mark(1, "Win"), mark(2, "Loss"), mark(2, "Win")]
    fields = {"teamName1": ref(prefix + "Name1", "Text"), "teamName2": ref(prefix + "Name2", "Text"),
              "enableOnLoss1": ref(prefix + "Loss1"), "enableOnWin1": ref(prefix + "Win1"),
              "enableOnLoss2": ref(prefix + "Loss2"), "enableOnWin2": ref(prefix + "Win2")}
    return objs_, fields

bracket_children, qf, sf = [], [], []
for k in range(4):
    o, f = bracket_ui("qf%d" % k, 0.02, 0.25, 0.75 - 0.22 * k, 0.93 - 0.22 * k); bracket_children += o; qf.append(f)
for k in range(2):
    o, f = bracket_ui("sf%d" % k, 0.36, 0.6, 0.55 - 0.4 * k, 0.8 - 0.4 * k); bracket_children += o; sf.append(f)
o, fin = bracket_ui("final", 0.7, 0.95, 0.38, 0.62); bracket_children += o
bracket = ui("bracket", "Bracket", band(0.1, 0.9, 0.05, 0.95), [], bracket_children)

record = [text("numberGameWins", "Wins", band(0.1, 0.2, 0.3, 0.45), "0", 20),
          text("numberGameLosses", "Losses", band(0.1, 0.2, 0.55, 0.7), "0", 20)]
between_pool = ui("betweenPool", "BetweenPoolMatches", full, [{"type": "Image", "color": [0.1, 0.2, 0.3, 0.95]}],
                  [text("poolTitle", "Title", band(0.8, 0.95, 0.2, 0.8), "Pool match", 32)] + record, active=False)
between_finals = ui("betweenFinals", "BetweenFinalsMatches", full, [{"type": "Image", "color": [0.2, 0.1, 0.3, 0.95]}],
                    [text("finalsTitle", "Title", band(0.9, 1.0, 0.2, 0.8), "Knockout", 32), bracket], active=False)

overlays = [
    text("scoreThisHit", "ScoreThisHit", band(0.45, 0.6, 0.4, 0.6), "", 60, active=False),
    text("outOverlay", "OutOverlay", band(0.4, 0.6, 0.3, 0.7), "OUT!", 72, active=False),
    ui("winScreen", "Win", full, [{"type": "Image", "color": [0.1, 0.5, 0.1, 0.9]}],
       [text("winText", "Text", band(0.4, 0.6), "You won!", 48)], active=False),
    ui("lossScreen", "Loss", full, [{"type": "Image", "color": [0.5, 0.1, 0.1, 0.9]}],
       [text("lossText", "Text", band(0.4, 0.6), "You lost", 48)], active=False),
    ui("completeVictory", "CompleteVictory", full, [{"type": "Image", "color": [0.6, 0.5, 0.1, 0.95]}],
       [text("victoryText", "Text", band(0.4, 0.6), "Tournament champions!", 48)], active=False),
]
pause = [
    button("pauseButton", "PauseButton", band(0.9, 0.98, 0.94, 0.99), "II", [call("pauseScreen", "SetActive", "Bool", boolArgument=True)]),
    ui("pauseScreen", "PauseScreen", full, [{"type": "Image", "color": [0, 0, 0, 0.7]}, {"type": "Pauser"}], [
        button("resumeButton", "ResumeButton", band(0.4, 0.6, 0.35, 0.65), "Resume",
               [call("pauseScreen", "SetActive", "Bool", boolArgument=False)])], active=False),
]

canvas = ui("canvas", "Canvas", full, [{"type": "Canvas"}],
            [scoreboard, swing, bat_order, between_pool, between_finals] + overlays + [press] + pause + [menu])
objs.append(canvas)

objs.append({"id": "tournament", "name": "Tournament", "components": [{"type": "TournamentManager",
    "pools": [{"teams": [0, 1, 2, 3, 4]}, {"teams": [5, 6, 7, 8, 9]}],
    "uiStuff": {"finalBracket": fin, "semiFinalBrackets": sf, "quarterFinalBrackets": qf}}]})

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
        "wicketImage": ref("stumps", "SpriteRenderer"), "wicketNormal": stumpsNormal, "wicketHit": stumpsHit}}]})

dump("scenes/match.json", {"objects": objs})
print("wrote", len(objs), "root objects")
