#pragma once
// One blocking HTTPS POST of a JSON body to the telemetry service.
#include <filesystem>
#include <optional>
#include <string>

namespace tq::pro {

struct TelemetryEndpoint {
  // "https://host" with no path and no trailing slash; empty sends nothing.
  std::string base_url;
  // Tests only: the one certificate to trust instead of the system's roots.
  std::optional<std::filesystem::path> trusted_ca_file;
};

// POSTs `body` with "Content-Type: application/json" to base_url + path, with a 3-second timeout.
// Returns the final status once the response head has arrived (the body is never read), or empty
// for an unusable address, a client that cannot be built, a transport error or a timeout.
[[nodiscard]] std::optional<long> post_json(const TelemetryEndpoint& endpoint, const std::string& path,
                                            const std::string& body);

}  // namespace tq::pro
