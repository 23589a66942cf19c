# The Debian packages the program's libraries link against. Included by the
# main build and by the builds of their own (the fuzz targets) that compile
# the same libraries.
find_package(ZLIB REQUIRED)
find_package(Threads REQUIRED)
find_package(TinyGLTF REQUIRED)
find_package(JPEG REQUIRED)
find_package(PNG REQUIRED)
find_package(Freetype REQUIRED)
find_package(PkgConfig REQUIRED)
# the engine kit's drawing backends: SDL2 for the window, libepoxy for the GL
# and EGL entry points, libsquish for DDS textures
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)
# the audio decoders: Ogg Vorbis through vorbisfile (the tests encode their
# Ogg fixtures with vorbisenc)
pkg_check_modules(VORBISFILE REQUIRED IMPORTED_TARGET vorbisfile)
pkg_check_modules(VORBISENC REQUIRED IMPORTED_TARGET vorbisenc vorbis ogg)
# the video player's Theora decoder (the video tool and the tests encode)
pkg_check_modules(THEORA REQUIRED IMPORTED_TARGET theoradec theoraenc vorbis ogg)
# the join password's keyed digest (BLAKE2b)
pkg_check_modules(SODIUM REQUIRED IMPORTED_TARGET libsodium)
# the physics layer's rigid bodies
pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)
# (Debian's libsquish.pc names a wrong include folder: found by hand)
find_path(SQUISH_INCLUDE_DIR squish.h REQUIRED)
find_library(SQUISH_LIBRARY squish REQUIRED)
add_library(Squish::Squish UNKNOWN IMPORTED)
set_target_properties(Squish::Squish PROPERTIES IMPORTED_LOCATION ${SQUISH_LIBRARY}
                      INTERFACE_INCLUDE_DIRECTORIES ${SQUISH_INCLUDE_DIR})
# the sound layer's recording side: the mixer and the wave-in capture
pkg_check_modules(ALSA REQUIRED IMPORTED_TARGET alsa)
