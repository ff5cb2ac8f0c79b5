/*
 * Writes a line such as "P.Awake" into one log shared by the whole program when a hook or by-name
 * receiver runs, so tests can compare the order of calls across objects. Recorder adds the lines
 * and Recording keeps them until Clear is called; nothing here clears them between tests.
 */
#pragma once
// A behaviour that records every lifecycle hook it receives, for order tests.
#include <functional>
#include <string>
#include <vector>

#include "platform/core/game_object.h"

struct Recording {
  static std::vector<std::string>& lines() {
    // Built on first use, so it is ready however early the first line is added.
    static std::vector<std::string> l;
    return l;
  }
  static void Add(const std::string& s) { lines().push_back(s); }
  static void Clear() { lines().clear(); }
};

class Recorder : public Behaviour {
 public:
  std::string tagName;  // empty: the object's name
  bool recordFixed = false;
  std::function<void(Recorder*)> onUpdate;
  std::function<void(Recorder*)> onAwake;
  void Awake() override {
    // Settled once: a name set before Awake wins, and renaming the object later does not change
    // its lines.
    if (tagName.empty()) tagName = gameObject()->name;
    Recording::Add(tagName + ".Awake");
    // Called after the line is added, so whatever the callback sets off is logged after this
    // Awake.
    if (onAwake) onAwake(this);
  }
  void OnEnable() override { Recording::Add(tagName + ".OnEnable"); }
  void Start() override { Recording::Add(tagName + ".Start"); }
  void FixedUpdate() override {
    if (recordFixed) Recording::Add(tagName + ".FixedUpdate");
  }
  void Update() override {
    Recording::Add(tagName + ".Update");
    if (onUpdate) onUpdate(this);
  }
  void LateUpdate() override { Recording::Add(tagName + ".LateUpdate"); }
  void OnDisable() override { Recording::Add(tagName + ".OnDisable"); }
  void OnDestroy() override { Recording::Add(tagName + ".OnDestroy"); }

  // By-name receivers.
  int hits = 0;
  int lastInt = 0;
  float lastFloat = 0;
  std::string lastString;
  void Ping() { Recording::Add(tagName + ".Ping"); }
  void TakeInt(int v) {
    lastInt = v;
    Recording::Add(tagName + ".TakeInt");
  }
  void TakeFloat(float v) {
    lastFloat = v;
    Recording::Add(tagName + ".TakeFloat");
  }
  void TakeString(const std::string& v) {
    lastString = v;
    Recording::Add(tagName + ".TakeString");
  }
  Task Slow(int frames);
};
