#pragma once
// CustomInput: named sets of named controls over keys and the platform's named axes, so game
// code asks for ("Batting", "Swing") rather than for particular keys, and the keys can change
// without touching it. One component, set up in the first scene, owns the live sets for the
// whole run; the lookups are shared. ControlLink is how other components name a control.
#include <map>
#include <string>
#include <vector>

#include "framework/core/annotations.h"
#include "platform/core/component.h"
#include "platform/core/math/vector3.h"
#include "platform/input/key_code.h"
#include "platform/reflect/reflect.h"

/// Lets scene files name keys ("LeftArrow", "Space") in key lists.
const EnumInfo& VlmEnumInfo(KeyCode);

struct ControlLink {
  std::string set;
  std::string control;
  /// 0: read as a key (pressed this frame); +1 or -1: fires on an axis edge that way (menu
  /// items only).
  int axisEdge = 0;

  ControlLink() = default;
  ControlLink(std::string set, std::string control);

  /// Set names of the first CustomInput in the open scenes, in order; empty without one.
  std::vector<std::string> GetSets() const;
  /// Control names of every set called `set` on that component; empty when `set` is empty.
  std::vector<std::string> GetControls() const;
};

class CustomInput : public Behaviour {
 public:
  struct Control : InspectorHelper {
    VLM_ENUM(AxisType, Axis, Keys);

    bool nameLocked = false;
    /// Axis: keys and named axes feed the value; Keys: keys only.
    AxisType type = AxisType::Axis;
    // The display name and description (translated texts) belong here, read by no query.
    std::vector<std::string> axes;
    /// The only keys the key queries look at.
    std::vector<KeyCode> positiveKeys;
    std::vector<KeyCode> negativeKeys;
    float gravity = 2;       ///< units per second back towards a smaller target
    float acceleration = 4;  ///< units per second towards a larger target
    float axisSensitivity = 1;
    float deadZone = 0;
    bool inverted = false;
    bool active = true;
    /// 0 none; +1 or -1: that direction reads 0 (+1 also blocks the key queries).
    int disabledDirection = 0;
    int axisFireFrame = 0;
    bool axisReset = true;
    float lastAxisTime = 0;  ///< realtime of the last smoothed read; 0 never read
    float lastAxisValue = 0;

    void SetActive(bool on) { active = on; }
    void DisableDirection(int direction) { disabledDirection = direction; }

    /// Keys (negative winning) then the named axes (the last non-zero one winning), in [-1, 1].
    float GetAxisRaw();
    /// Moved towards GetAxisRaw by the rates times the real time since the previous read.
    float GetAxis();
    /// +1 or -1 in the frame a push is first read, then 0 until a read sees the raw value at 0.
    float GetAxisEdge();
    bool Any() const;
    bool AnyDown() const;
    bool AnyUp() const;
    bool All() const;
    std::vector<int> Which() const;
    std::vector<int> WhichDown() const;
    std::vector<int> WhichUp() const;
  };

  struct Set : InspectorHelper {
    Set() = default;
    /// A copy has no dictionary: the original's points into the original's controls.
    Set(const Set& o);
    Set& operator=(const Set& o);
    Set(Set&&) noexcept = default;
    Set& operator=(Set&&) noexcept = default;

    bool nameLocked = false;
    std::vector<Control> controls{Control()};
    /// Built at start; points into `controls`.
    std::map<std::string, Control*> dictionary;

    /// KeyNotFoundError for a name that is not registered.
    Control& operator[](const std::string& controlName) const;
  };

  std::vector<Set> controlSets{Set()};
  /// Axis names kept for editing; nothing reads them at run time.
  std::vector<std::string> knownAxes;

  static inline CustomInput* single = nullptr;
  /// Every registered set by name; points into single's controlSets.
  static std::map<std::string, Set*> control;

  static float GetAxis(const std::string& set, const std::string& name);
  static float GetAxisRaw(const std::string& set, const std::string& name);
  static float GetAxisEdge(const std::string& set, const std::string& name);
  static bool GetKey(const std::string& set, const std::string& name);
  static bool GetKeyDown(const std::string& set, const std::string& name);
  static bool GetKeyUp(const std::string& set, const std::string& name);
  static bool AllKeys(const std::string& set, const std::string& name);
  static std::vector<int> WhichKeys(const std::string& set, const std::string& name);
  static std::vector<int> WhichKeysDown(const std::string& set, const std::string& name);
  static std::vector<int> WhichKeysUp(const std::string& set, const std::string& name);

  static float GetAxis(const ControlLink& link) { return GetAxis(link.set, link.control); }
  static float GetAxisRaw(const ControlLink& link) { return GetAxisRaw(link.set, link.control); }
  static float GetAxisEdge(const ControlLink& link) { return GetAxisEdge(link.set, link.control); }
  static bool GetKey(const ControlLink& link) { return GetKey(link.set, link.control); }
  static bool GetKeyDown(const ControlLink& link) { return GetKeyDown(link.set, link.control); }
  static bool GetKeyUp(const ControlLink& link) { return GetKeyUp(link.set, link.control); }
  static bool AllKeys(const ControlLink& link) { return AllKeys(link.set, link.control); }
  static std::vector<int> WhichKeys(const ControlLink& link) {
    return WhichKeys(link.set, link.control);
  }
  static std::vector<int> WhichKeysDown(const ControlLink& link) {
    return WhichKeysDown(link.set, link.control);
  }
  static std::vector<int> WhichKeysUp(const ControlLink& link) {
    return WhichKeysUp(link.set, link.control);
  }

  /// KeyNotFoundError for a set or control that is not registered.
  static Control& GetControl(const std::string& setName, const std::string& controlName);
  static void EnableControl(const std::string& setName, const std::string& controlName);
  /// A direction (+1 or -1) switches off that half of the axis; 0 the whole control.
  static void DisableControl(const std::string& setName, const std::string& controlName,
                             int axisDirection = 0);
  /// Every control in the set's list, also those that did not register by name.
  static void SetControlSetActive(const std::string& set, bool active);

  /// A touch with that index that began, moved or stayed.
  static bool Touching(int index);
  /// A touch with that index that began this frame.
  static bool Touched(int index);
  /// (x, y, 0) in pixels, or zero when there is no such touch.
  static Vector3 TouchPosition(int index);

  void Start() override;
  void OnDestroy() override;

 private:
  static Set& FindSet(const std::string& set);
};
