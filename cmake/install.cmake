# What `make install` and the Debian package put on the machine: the three programs, their
# man pages, the licence, and the starter data under share/curalex, from which
# `curalex-db init` makes a door directory; `make install` also installs Lintel for door
# authors (at the end).
include(GNUInstallDirs)

install(TARGETS curalex curalex-db curalex-monitor RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES man/curalex.1 man/curalex-db.1 man/curalex-monitor.1
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR} RENAME copyright)
install(FILES README.md docs/sysop.md DESTINATION ${CMAKE_INSTALL_DOCDIR})

# Every file of data/ but those the door and the tool make there: what `curalex-db build`
# writes (curalex.dat and the files beside it, all named curalex.*; `curalex-db init` builds
# them in the door directory), the log, hidden and temporary files. Folders (monitor/) are
# left out by the glob.
file(GLOB CURALEX_DATA_FILES LIST_DIRECTORIES false CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/data/*)
list(FILTER CURALEX_DATA_FILES EXCLUDE REGEX "/(curalex\\..*|[Ll][Ii][Nn][Tt][Ee][Ll]\\.[Ee][Rr][Rr]|\\..*|.*~)$")
install(FILES ${CURALEX_DATA_FILES} DESTINATION ${CMAKE_INSTALL_DATADIR}/curalex)

set(CPACK_PACKAGE_NAME curalex)
set(CPACK_PACKAGE_VENDOR "the Curalex authors")
set(CPACK_PACKAGE_CONTACT "the Curalex authors <curalex@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "medical reference door for bulletin board systems")
# The long description under the summary line; CPack indents it as the control file wants.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Curalex is a door a BBS hands its callers to: they look illnesses up by two\nsymptoms, browse the records and search them by a word. The sysop watches\nthe call with curalex-monitor and edits the records at the door's console.")
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# The run-time libraries (libtelnet2, libc6, libstdc++6, libgcc-s1) as dpkg-shlibdeps finds
# them in the programs, never a list kept by hand.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)

# Lintel for door authors (the Development component, which the Debian package leaves out: it
# is the sysop's package of the programs): liblintel.a, the public headers, the CMake package
# (lib/cmake/Lintel) and lib/pkgconfig/lintel.pc.
include(CMakePackageConfigHelpers)
set(LINTEL_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/Lintel)
install(TARGETS lintel_package EXPORT LintelTargets
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT Development)
install(DIRECTORY include/lintel DESTINATION ${CMAKE_INSTALL_INCLUDEDIR} COMPONENT Development
        FILES_MATCHING PATTERN "*.h")
install(EXPORT LintelTargets NAMESPACE Lintel:: DESTINATION ${LINTEL_CMAKE_DIR}
        COMPONENT Development)
configure_package_config_file(cmake/LintelConfig.cmake.in
                              ${CMAKE_BINARY_DIR}/package/LintelConfig.cmake
                              INSTALL_DESTINATION ${LINTEL_CMAKE_DIR})
write_basic_package_version_file(${CMAKE_BINARY_DIR}/package/LintelConfigVersion.cmake
                                 VERSION ${LINTEL_VERSION} COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_BINARY_DIR}/package/LintelConfig.cmake
        ${CMAKE_BINARY_DIR}/package/LintelConfigVersion.cmake
        DESTINATION ${LINTEL_CMAKE_DIR} COMPONENT Development)
# lintel.pc names the prefix the install goes to (`cmake --install --prefix` may change it
# after configuring), so it is written at install time; pkg-config's sysroot finds a staged
# (DESTDIR) tree.
if(CURALEX_SANITIZE)
  set(LINTEL_PC_LINK_OPTIONS " -fsanitize=address,undefined")
endif()
install(CODE "
  set(LINTEL_PC_PREFIX \"\${CMAKE_INSTALL_PREFIX}\")
  set(CMAKE_INSTALL_LIBDIR \"${CMAKE_INSTALL_LIBDIR}\")
  set(CMAKE_INSTALL_INCLUDEDIR \"${CMAKE_INSTALL_INCLUDEDIR}\")
  set(LINTEL_VERSION \"${LINTEL_VERSION}\")
  set(LINTEL_PC_LINK_OPTIONS \"${LINTEL_PC_LINK_OPTIONS}\")
  configure_file(\"${CMAKE_SOURCE_DIR}/cmake/lintel.pc.in\" \"${CMAKE_BINARY_DIR}/package/lintel.pc\" @ONLY)
  file(INSTALL DESTINATION \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_LIBDIR}/pkgconfig\"
       TYPE FILE FILES \"${CMAKE_BINARY_DIR}/package/lintel.pc\")
" COMPONENT Development)

set(CPACK_STRIP_FILES ON)
# The package holds the programs and their files only (the default component), not Lintel's
# Development files.
set(CPACK_INSTALL_CMAKE_PROJECTS "${CMAKE_BINARY_DIR};${PROJECT_NAME};Unspecified;/")
include(CPack)
