#include "tq/platform/uuid.hpp"

#include <windows.h>
#include <bcrypt.h>

#include <array>
#include <cstdint>
#include <random>

namespace tq::platform {

std::string random_uuid_v4() {
  std::array<std::uint8_t, 16> raw{};
  if (BCryptGenRandom(nullptr, raw.data(), static_cast<ULONG>(raw.size()), BCRYPT_USE_SYSTEM_PREFERRED_RNG) != 0) {
    // The system generator does not fail in practice; should it, the C runtime's source is next best.
    std::random_device device;
    for (auto& byte : raw) byte = static_cast<std::uint8_t>(device());
  }
  raw[6] = static_cast<std::uint8_t>((raw[6] & 0x0F) | 0x40);  // version 4
  raw[8] = static_cast<std::uint8_t>((raw[8] & 0x3F) | 0x80);  // variant 10
  static constexpr char digits[] = "0123456789abcdef";
  std::string text;
  text.reserve(36);
  for (std::size_t i = 0; i < raw.size(); ++i) {
    if (i == 4 || i == 6 || i == 8 || i == 10) text += '-';
    text += digits[raw[i] >> 4];
    text += digits[raw[i] & 0x0F];
  }
  return text;
}

}  // namespace tq::platform
