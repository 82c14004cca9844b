# Dependencies of the Windows x64 build: GoogleTest, ICU's common library and brotli's decoder
# from the sysroot that scripts/setup-windows fills, nlohmann-json from Debian's headers (linked
# into the sysroot), everything else from MinGW-w64. The targets carry the names the Linux build
# uses, so the component lists are the same on both systems.
if(NOT EXISTS "${TQ_WINDOWS_SYSROOT}/lib/libgtest.a")
  message(FATAL_ERROR "No Windows sysroot at ${TQ_WINDOWS_SYSROOT}: run scripts/setup-windows first")
endif()

if(BUILD_TESTING)
  find_package(GTest REQUIRED CONFIG)
endif()
find_package(Threads REQUIRED)

function(tq_sysroot_library target file)
  add_library(${target} STATIC IMPORTED GLOBAL)
  set_target_properties(${target} PROPERTIES
    IMPORTED_LOCATION "${TQ_WINDOWS_SYSROOT}/lib/${file}"
    INTERFACE_INCLUDE_DIRECTORIES "${TQ_WINDOWS_SYSROOT}/include")
endfunction()

add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED GLOBAL)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES
  INTERFACE_INCLUDE_DIRECTORIES "${TQ_WINDOWS_SYSROOT}/include")

# ICU as a static library: its headers must not declare its functions as DLL imports.
tq_sysroot_library(ICU::uc libsicuuc.a)
set_target_properties(ICU::uc PROPERTIES INTERFACE_COMPILE_DEFINITIONS U_STATIC_IMPLEMENTATION)

# The decoder alone, under the name the Linux build gives brotli: the encoder runs only on the build host.
tq_sysroot_library(PkgConfig::BROTLI libbrotlidec.a)

# Windows 10 API level; the W functions are named explicitly, and min/max stay std's.
add_compile_definitions(_WIN32_WINNT=0x0A00 WINVER=0x0A00 UNICODE _UNICODE NOMINMAX WIN32_LEAN_AND_MEAN)
