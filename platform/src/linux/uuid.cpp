#include "tq/platform/uuid.hpp"

#include <uuid/uuid.h>

namespace tq::platform {

std::string random_uuid_v4() {
  uuid_t raw;
  // Random generation sets the version nibble to 4 and the variant bits to 10.
  uuid_generate_random(raw);
  char text[37];
  uuid_unparse_lower(raw, text);
  return std::string(text, 36);
}

}  // namespace tq::platform
