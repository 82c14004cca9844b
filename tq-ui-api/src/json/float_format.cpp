#include "tq/api/json/float_format.hpp"

#include <charconv>
#include <cmath>

namespace tq::api::json {
namespace {

// Splits the shortest scientific form "d.ddde±xx" into its significant digits and the decimal
// exponent of the first one.
struct Decimal {
  char digits[24];
  int length = 0;
  int exponent = 0;
};

template <typename Float>
Decimal shortest_decimal(Float magnitude) {
  char buf[48];
  auto end = std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::scientific).ptr;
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

template <typename Float>
void append_float(std::string& out, Float value, int min_plain, int max_plain, bool plus_sign) {
  if (std::signbit(value)) out += '-';
  if (value == 0) {
    out += "0.0";
    return;
  }
  Decimal d = shortest_decimal(std::fabs(value));
  if (d.exponent >= min_plain && d.exponent <= max_plain) {
    append_plain_form(out, d);
  } else {
    append_exponent_form(out, d, plus_sign);
  }
}

}  // namespace

void append_f32(std::string& out, float value) { append_float(out, value, -6, 12, true); }

void append_f64_description(std::string& out, double value) {
  if (std::isnan(value)) {
    out += "NaN";
    return;
  }
  if (std::isinf(value)) {
    out += value < 0 ? "-inf" : "inf";
    return;
  }
  append_float(out, value, -5, 15, false);
}

}  // namespace tq::api::json
