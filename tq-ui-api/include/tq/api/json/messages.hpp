#pragma once
// Texts of the record readers, shared by the text and the value source. A "description" is how
// a message names the value it found: "null", "boolean `true`", "integer `5`",
// "floating point `1.5`", "string \"x\"", "sequence", "map".
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace tq::api::json {

[[nodiscard]] std::string describe_null();
[[nodiscard]] std::string describe_bool(bool value);
[[nodiscard]] std::string describe_unsigned(std::uint64_t value);
[[nodiscard]] std::string describe_signed(std::int64_t value);
[[nodiscard]] std::string describe_float(double value);
[[nodiscard]] std::string describe_string(std::string_view value);
[[nodiscard]] std::string describe_sequence();
[[nodiscard]] std::string describe_map();

[[nodiscard]] std::string invalid_type(std::string_view found, std::string_view expected);
[[nodiscard]] std::string invalid_value(std::string_view found, std::string_view expected);
[[nodiscard]] std::string invalid_length(std::size_t length, std::string_view expected);
[[nodiscard]] std::string missing_field(std::string_view name);
[[nodiscard]] std::string duplicate_field(std::string_view name);
[[nodiscard]] std::string unknown_variant(std::string_view found, std::span<const std::string_view> names);

}  // namespace tq::api::json
