# ccache serves every compile it has seen before, when it is installed (the
# build never needs it). A fresh clone's headers are all new files: ccache
# is told not to distrust headers for their times, which it otherwise does
# for a header changed within the last seconds.
find_program(VX_CCACHE ccache)
if(VX_CCACHE)
  set(_launcher env CCACHE_SLOPPINESS=time_macros,include_file_mtime,include_file_ctime ${VX_CCACHE})
  set(CMAKE_C_COMPILER_LAUNCHER ${_launcher})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${_launcher})
endif()
