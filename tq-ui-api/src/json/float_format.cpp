#include "tq/api/json/float_format.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <optional>

namespace tq::api::json {
namespace {

// Splits the scientific form "d.ddde±xx" into its significant digits and the decimal exponent of
// the first one: the shortest digits that round-trip, or `significant` digits correctly rounded.
struct Decimal {
  char digits[24];
  int length = 0;
  int exponent = 0;
};

template <typename Float>
Decimal shortest_decimal(Float magnitude, int significant = 0) {
  char buf[48];
  auto end = significant == 0
                 ? std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::scientific).ptr
                 : std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::scientific, significant - 1).ptr;
  Decimal d;
  const char* p = buf;
  for (; p != end && *p != 'e'; ++p) {
    if (*p != '.') d.digits[d.length++] = *p;
  }
  if (p != end) std::from_chars(p + (p[1] == '+' ? 2 : 1), end, d.exponent);
  return d;
}

void append_exponent_form(std::string& out, const Decimal& d, bool plus_sign) {
  out += d.digits[0];
  if (d.length > 1) {
    out += '.';
    out.append(d.digits + 1, d.digits + d.length);
  }
  out += 'e';
  if (d.exponent < 0) {
    out += '-';
  } else if (plus_sign) {
    out += '+';
  }
  char buf[8];
  auto end = std::to_chars(buf, buf + sizeof buf, d.exponent < 0 ? -d.exponent : d.exponent).ptr;
  out.append(buf, end);
}

void append_plain_form(std::string& out, const Decimal& d) {
  if (d.exponent < 0) {
    out += "0.";
    out.append(static_cast<std::size_t>(-d.exponent - 1), '0');
    out.append(d.digits, d.digits + d.length);
    return;
  }
  const int whole = d.exponent + 1;  // digits before the point
  if (d.length <= whole) {
    out.append(d.digits, d.digits + d.length);
    out.append(static_cast<std::size_t>(whole - d.length), '0');
    out += ".0";
    return;
  }
  out.append(d.digits, d.digits + whole);
  out += '.';
  out.append(d.digits + whole, d.digits + d.length);
}

// The sign, then zero as "0.0", or the digits `shortest` gives for the magnitude in plain form
// for decimal exponents min_plain..max_plain and exponent form beyond.
template <typename Float, typename Shortest>
void append_float(std::string& out, Float value, int min_plain, int max_plain, bool plus_sign,
                  Shortest shortest) {
  if (std::signbit(value)) out += '-';
  if (value == 0) {
    out += "0.0";
    return;
  }
  const Decimal d = shortest(std::fabs(value));
  if (d.exponent >= min_plain && d.exponent <= max_plain) {
    append_plain_form(out, d);
  } else {
    append_exponent_form(out, d, plus_sign);
  }
}

// Whether `d` reads back as `magnitude` the way every reader takes a number: the text to the
// nearest 64-bit float, that to the nearest 32-bit one.
bool reads_back_as(const Decimal& d, float magnitude) {
  char text[48];
  char* p = std::copy(d.digits, d.digits + d.length, text);
  *p++ = 'e';
  p = std::to_chars(p, text + sizeof text, d.exponent - (d.length - 1)).ptr;
  double wide = 0;
  std::from_chars(text, p, wide);
  return static_cast<float>(wide) == magnitude;
}

Decimal from_integer(std::uint64_t digits, int exponent_of_last) {
  Decimal d;
  d.length = static_cast<int>(std::to_chars(d.digits, d.digits + sizeof d.digits, digits).ptr - d.digits);
  while (d.length > 1 && d.digits[d.length - 1] == '0') {
    --d.length;
    ++exponent_of_last;
  }
  d.exponent = exponent_of_last + d.length - 1;
  return d;
}

// The shortest digits of a float that also read back through the 64-bit float. The float's own
// shortest digits nearly always do; rarely the 64-bit float lands exactly halfway between two
// 32-bit ones and rounds away, and then the shortest digits that survive both steps stand in
// (nine always do). Of several of one length the nearest wins.
Decimal shortest_f32_decimal(float magnitude) {
  Decimal d = shortest_decimal(magnitude);
  if (reads_back_as(d, magnitude)) return d;
  for (int length = d.length; length <= 9; ++length) {
    const Decimal rounded = shortest_decimal(magnitude, length);
    std::uint64_t nearest = 0;
    std::from_chars(rounded.digits, rounded.digits + rounded.length, nearest);
    const int exponent = rounded.exponent;
    const int exponent_of_last = exponent - (length - 1);
    std::optional<Decimal> best;
    long double best_distance = 0;
    for (const std::uint64_t digits : {nearest, nearest - 1, nearest + 1}) {
      const Decimal candidate = from_integer(digits, exponent_of_last);
      if (!reads_back_as(candidate, magnitude)) continue;
      const long double distance =
          std::fabs(static_cast<long double>(digits) * std::pow(10.0L, exponent_of_last) - magnitude);
      if (!best || distance < best_distance) {
        best = candidate;
        best_distance = distance;
      }
    }
    if (best) return *best;
  }
  return d;
}

}  // namespace

void append_f32(std::string& out, float value) {
  append_float(out, value, -6, 12, true, [](float m) { return shortest_f32_decimal(m); });
}

void append_f64_description(std::string& out, double value) {
  if (std::isnan(value)) {
    out += "NaN";
    return;
  }
  if (std::isinf(value)) {
    out += value < 0 ? "-inf" : "inf";
    return;
  }
  append_float(out, value, -5, 15, false, [](double m) { return shortest_decimal(m); });
}

}  // namespace tq::api::json
