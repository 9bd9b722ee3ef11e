# Where `cmake --install` and the Debian package put things, below the prefix:
#   bin/                         Velmora, velmora-cli
#   lib/velmora/Plugin/          the Simdra plug-in (libdir as GNUInstallDirs says)
#   share/velmora/               the shipped program-folder contents, read-only
#   share/applications/, share/icons/hicolor/, share/mime/packages/  the desktop's files
# An installed Velmora finds its shipped contents and plug-ins relative to its
# own folder, so any prefix works; each user works in a program folder of his
# own made from share/velmora/ (common/userfolder.h).
include(GNUInstallDirs)
set(VELMORA_INSTALL_SHIPPED_DIR ${CMAKE_INSTALL_DATADIR}/velmora)
set(VELMORA_INSTALL_PLUGIN_DIR ${CMAKE_INSTALL_LIBDIR}/velmora/Plugin)
foreach(d CMAKE_INSTALL_BINDIR VELMORA_INSTALL_SHIPPED_DIR VELMORA_INSTALL_PLUGIN_DIR)
  if(IS_ABSOLUTE "${${d}}")
    message(FATAL_ERROR "${d} must be relative to the install prefix (it is ${${d}})")
  endif()
endforeach()
file(RELATIVE_PATH VELMORA_SHIPPED_FROM_BIN /prefix/${CMAKE_INSTALL_BINDIR} /prefix/${VELMORA_INSTALL_SHIPPED_DIR})
file(RELATIVE_PATH VELMORA_PLUGINS_FROM_BIN /prefix/${CMAKE_INSTALL_BINDIR} /prefix/${VELMORA_INSTALL_PLUGIN_DIR})

# velmora_install_program_files(FILE...): files of the build's program folder
# (below VELMORA_PROGRAM_DIR) that an install ships, each at its place in
# share/velmora/. Files the program writes (SetupCNC.ini, Plugin/Simdra.ini)
# are never listed: they belong to each user.
function(velmora_install_program_files)
  foreach(f IN LISTS ARGN)
    file(RELATIVE_PATH rel ${VELMORA_PROGRAM_DIR} ${f})
    if(rel MATCHES "^\\.\\./")
      message(FATAL_ERROR "${f} is not in the program folder ${VELMORA_PROGRAM_DIR}")
    endif()
    get_filename_component(sub ${rel} DIRECTORY)
    install(FILES ${f} DESTINATION ${VELMORA_INSTALL_SHIPPED_DIR}/${sub})
  endforeach()
endfunction()
