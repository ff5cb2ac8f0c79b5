#pragma once
// Numeric text in the platform's manner: "N"/"Nk" (grouped) and "F"/"Fk" (plain) with k
// decimals, ties rounded half away from zero on the value's shortest round-trip decimal form
// (so 2.25 gives "2.3" with "N1", where printf would give "2.2"); General is the default text
// form of a number.
#include <string>
#include <type_traits>

struct Culture {
  std::string decimalSeparator = ".";
  std::string groupSeparator = ",";
  int groupSize = 3;  // 0 or less: no grouping

  static Culture Invariant() { return {}; }
};

struct NumberFormat {
  /// Formats: "N", "N0".."N99", "F", "F0".."F99" (case-insensitive), "G" or "" for General.
  /// Anything else throws TypeConversionError.
  static std::string Format(double v, const std::string& fmt);
  /// Uses the float's own shortest form: 0.15f with "N1" gives "0.2".
  static std::string Format(float v, const std::string& fmt);
  template <class T>
  requires std::is_integral_v<T>
  static std::string Format(T v, const std::string& fmt) {
    return Format(static_cast<double>(v), fmt);
  }

  /// Shortest text that reads back to the same value: "0.1", "2", "1E-05", "1E+15".
  static std::string General(double v);
  static std::string General(float v);
  template <class T>
  requires std::is_integral_v<T>
  static std::string General(T v) { return General(static_cast<double>(v)); }

  static void SetCulture(const Culture& culture);
  static const Culture& GetCulture();
};
