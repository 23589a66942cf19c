# ccache serves every compile it has seen before, when it is installed (the
# build never needs it). The precompiled headers are only cached with the
# sloppiness that ccache's manual asks for them: it cannot see the macros and
# time macros a precompiled header was made with.
find_program(VX_CCACHE ccache)
if(VX_CCACHE)
  set(_launcher env CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime ${VX_CCACHE})
  set(CMAKE_C_COMPILER_LAUNCHER ${_launcher})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${_launcher})
endif()
