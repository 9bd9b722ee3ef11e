# Read by cpack for each generator. Without dpkg-shlibdeps CPack would make a
# package that depends on nothing and fails on a fresh system: refuse instead.
if(CPACK_GENERATOR STREQUAL "DEB")
  find_program(VELMORA_SHLIBDEPS dpkg-shlibdeps)
  find_program(VELMORA_FILE file)
  if(NOT VELMORA_SHLIBDEPS OR NOT VELMORA_FILE)
    message(FATAL_ERROR "The Debian package needs dpkg-shlibdeps and file to find its dependencies: "
                        "apt-get install --no-install-recommends dpkg-dev file")
  endif()
endif()
