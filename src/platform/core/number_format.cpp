#include "platform/core/number_format.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <type_traits>

#include "platform/core/errors.h"

namespace {
Culture& CurrentCulture() {
  static Culture culture;
  return culture;
}

// A finite non-negative value as decimal digits d1 d2 ... dn (no leading zeros) with the decimal
// point `scale` places after d1's left side: value = 0.d1d2...dn * 10^scale. Zero has no digits.
struct Decimal {
  std::string digits;
  int scale = 0;
};

// Digits of a "%.*e" text ("d.ddde+x"), read without assuming the C locale's decimal point.
Decimal FromScientific(const char* text) {
  Decimal d;
  const char* p = text;
  for (; *p && *p != 'e'; ++p)
    if (*p >= '0' && *p <= '9') d.digits += *p;
  d.scale = std::atoi(p + 1) + 1;
  return d;
}

// The same number of digits, one unit higher in the last place.
Decimal NextUp(Decimal d) {
  int i = static_cast<int>(d.digits.size()) - 1;
  while (i >= 0 && d.digits[i] == '9') d.digits[i--] = '0';
  if (i >= 0) {
    ++d.digits[i];
  } else {
    d.digits.insert(d.digits.begin(), '1');
    d.digits.pop_back();
    ++d.scale;
  }
  return d;
}

template <class T>
bool ReadsBack(const Decimal& d, T magnitude) {
  // An integer mantissa and an exponent: no decimal point, so no locale.
  std::string text = d.digits + "e" + std::to_string(d.scale - static_cast<int>(d.digits.size()));
  if constexpr (std::is_same_v<T, float>) {
    return std::strtof(text.c_str(), nullptr) == magnitude;
  } else {
    return std::strtod(text.c_str(), nullptr) == magnitude;
  }
}

// The shortest digits that read back as `magnitude`, the nearest such when there are several.
// For each length, the nearest decimal of that length (printf's correctly rounded digits) reads
// back if any does, except at a power of two, where the gap to the next value below is half the
// gap above: there the next decimal up can read back when the nearest, below, does not.
template <class T>
Decimal Shortest(T magnitude) {
  if (magnitude == 0) return {};
  char buf[64];
  Decimal d;
  for (int n = 1; n <= std::numeric_limits<T>::max_digits10; ++n) {
    std::snprintf(buf, sizeof buf, "%.*e", n - 1, static_cast<double>(magnitude));
    d = FromScientific(buf);
    if (ReadsBack(d, magnitude)) break;
    Decimal up = NextUp(d);
    if (ReadsBack(up, magnitude)) {
      d = up;
      break;
    }
  }
  while (d.digits.size() > 1 && d.digits.back() == '0') d.digits.pop_back();
  return d;
}

// Rounds to `decimals` places after the point, ties (first dropped digit 5) away from zero.
void RoundTo(Decimal& d, int decimals) {
  int keep = d.scale + decimals;  // digits that stay
  if (keep >= static_cast<int>(d.digits.size())) return;
  if (keep < 0) {
    d.digits.clear();
    return;
  }
  bool up = d.digits[keep] >= '5';
  d.digits.resize(keep);
  if (up) {
    int i = keep - 1;
    while (i >= 0 && d.digits[i] == '9') d.digits[i--] = '0';
    if (i >= 0) {
      ++d.digits[i];
    } else {
      d.digits.insert(d.digits.begin(), '1');
      ++d.scale;
    }
  }
  while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
  if (d.digits.empty()) d.scale = 0;
}

std::string Group(const std::string& intPart, const Culture& c) {
  if (c.groupSize <= 0 || static_cast<int>(intPart.size()) <= c.groupSize) return intPart;
  std::string out;
  int n = static_cast<int>(intPart.size());
  int first = n % c.groupSize;
  if (first == 0) first = c.groupSize;
  out.append(intPart, 0, first);
  for (int i = first; i < n; i += c.groupSize) {
    out += c.groupSeparator;
    out.append(intPart, i, c.groupSize);
  }
  return out;
}

std::string Fixed(bool negative, Decimal d, int decimals, bool grouped) {
  RoundTo(d, decimals);
  const Culture& c = CurrentCulture();
  std::string intPart, fracPart;
  int n = static_cast<int>(d.digits.size());
  for (int i = 0; i < d.scale; ++i) intPart += i < n ? d.digits[i] : '0';
  if (intPart.empty()) intPart = "0";
  for (int i = 0; i < decimals; ++i) {
    int idx = d.scale + i;
    fracPart += idx >= 0 && idx < n ? d.digits[idx] : '0';
  }
  std::string out = negative && !d.digits.empty() ? "-" : "";  // no "-0.00"
  out += grouped ? Group(intPart, c) : intPart;
  if (decimals > 0) out += c.decimalSeparator + fracPart;
  return out;
}

std::string NonFinite(double v) {
  if (std::isnan(v)) return "NaN";
  return v < 0 ? "-Infinity" : "Infinity";
}

// Shortest digits in plain form unless the exponent is far out: past `precision` integer digits
// (15 for double, 7 for float, more when the shortest form itself is longer) or below 1e-4.
std::string GeneralText(bool negative, const Decimal& d, int precision) {
  const Culture& c = CurrentCulture();
  if (d.digits.empty()) return "0";
  std::string out = negative ? "-" : "";
  int n = static_cast<int>(d.digits.size());
  int maxDigits = n > precision ? n : precision;
  if (d.scale > maxDigits || d.scale < -3) {
    out += d.digits[0];
    if (n > 1) out += c.decimalSeparator + d.digits.substr(1);
    int e = d.scale - 1;
    out += e < 0 ? "E-" : "E+";
    int ae = e < 0 ? -e : e;
    if (ae < 10) out += '0';
    out += std::to_string(ae);
    return out;
  }
  if (d.scale <= 0) {
    out += "0" + c.decimalSeparator + std::string(-d.scale, '0') + d.digits;
  } else if (d.scale >= n) {
    out += d.digits + std::string(d.scale - n, '0');
  } else {
    out += d.digits.substr(0, d.scale) + c.decimalSeparator + d.digits.substr(d.scale);
  }
  return out;
}

template <class T>
std::string FormatImpl(T v, const std::string& fmt, int generalPrecision) {
  if (!std::isfinite(v)) return NonFinite(static_cast<double>(v));
  bool negative = std::signbit(v) && v != 0;
  Decimal d = Shortest(std::fabs(v));
  if (fmt.empty()) return GeneralText(negative, d, generalPrecision);
  char kind = fmt[0];
  if (kind >= 'a' && kind <= 'z') kind = static_cast<char>(kind - 'a' + 'A');
  int decimals = -1;
  if (fmt.size() == 1) {
    decimals = 2;
  } else if (fmt.size() <= 3) {
    decimals = 0;
    for (size_t i = 1; i < fmt.size(); ++i) {
      if (fmt[i] < '0' || fmt[i] > '9') {
        decimals = -1;
        break;
      }
      decimals = decimals * 10 + (fmt[i] - '0');
    }
  }
  if (kind == 'G' && fmt.size() == 1) return GeneralText(negative, d, generalPrecision);
  if (decimals < 0 || (kind != 'N' && kind != 'F'))
    throw TypeConversionError("Format specifier was invalid: \"" + fmt + "\"");
  return Fixed(negative, d, decimals, kind == 'N');
}
}  // namespace

std::string NumberFormat::Format(double v, const std::string& fmt) {
  return FormatImpl(v, fmt, 15);
}
std::string NumberFormat::Format(float v, const std::string& fmt) { return FormatImpl(v, fmt, 7); }
std::string NumberFormat::General(double v) { return FormatImpl(v, "", 15); }
std::string NumberFormat::General(float v) { return FormatImpl(v, "", 7); }

void NumberFormat::SetCulture(const Culture& culture) { CurrentCulture() = culture; }
const Culture& NumberFormat::GetCulture() { return CurrentCulture(); }
