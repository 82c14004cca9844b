#pragma once
// Number texts: the 32-bit float as every writer writes it, and 64-bit floats as reader
// messages describe them.
#include <string>

namespace tq::api::json {

// Shortest digits that read back as the same float; plain notation for decimal exponents -6..12
// (0.1, 64.0, 2500000.0), otherwise exponent notation with an explicit sign (1e-7, 2.5e+20).
// Zero is 0.0 or -0.0. Expects a finite value.
void append_f32(std::string& out, float value);

// Shortest round-trip digits; plain for decimal exponents -5..15 with ".0" after a whole number
// (64.0, 0.001), otherwise exponent form without a plus sign (1e300, 1.5e-7); inf, -inf, NaN.
void append_f64_description(std::string& out, double value);

}  // namespace tq::api::json
