# Every outside library, as imported targets. All come from Debian packages (see run.sh).
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(nlohmann_json REQUIRED)
find_package(glm REQUIRED)
# The settings file (TOML) and the log file with rotation.
find_package(tomlplusplus REQUIRED)
find_package(spdlog REQUIRED)

if(NOT TARGET glm::glm)
  add_library(glm::glm INTERFACE IMPORTED)
endif()

pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)
pkg_check_modules(CURL REQUIRED IMPORTED_TARGET libcurl)
pkg_check_modules(SDL2 IMPORTED_TARGET sdl2)
pkg_check_modules(IMGUI IMPORTED_TARGET imgui)
# OpenGL for the desktop client (Mesa's libGL; GLVND where present).
set(OpenGL_GL_PREFERENCE GLVND)
find_package(OpenGL)

# Recast/Detour ship plain libraries and headers under recastnavigation/.
find_path(RECAST_INCLUDE_DIR Recast.h PATH_SUFFIXES recastnavigation REQUIRED)
foreach(lib Recast Detour DetourCrowd)
  find_library(${lib}_LIBRARY ${lib} REQUIRED)
  add_library(recast::${lib} UNKNOWN IMPORTED)
  set_target_properties(recast::${lib} PROPERTIES IMPORTED_LOCATION ${${lib}_LIBRARY}
                        INTERFACE_INCLUDE_DIRECTORIES ${RECAST_INCLUDE_DIR})
endforeach()

# stb is header-only in Debian's libstb-dev; the implementations are compiled once in engine/image.
find_path(STB_INCLUDE_DIR stb_image.h PATH_SUFFIXES stb REQUIRED)
add_library(stb::stb INTERFACE IMPORTED)
set_target_properties(stb::stb PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${STB_INCLUDE_DIR})

# tinygltf is used header-only: its implementation is compiled once in engine/model, with the
# pictures decoded by engine/image, so it needs neither its shared library nor stb's include path.
find_path(TINYGLTF_INCLUDE_DIR tiny_gltf.h REQUIRED)
add_library(tinygltf::tinygltf INTERFACE IMPORTED)
set_target_properties(tinygltf::tinygltf PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${TINYGLTF_INCLUDE_DIR})

if(MM_TESTS)
  find_package(GTest REQUIRED)
  include(GoogleTest)
  # The loopback web server the tests of web requests talk to.
  pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
endif()
if(MM_BENCH)
  find_package(benchmark REQUIRED)
endif()
