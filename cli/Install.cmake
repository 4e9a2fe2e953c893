# What `cmake --install` puts into a prefix, and the Debian package made from it (scripts/package).
include(GNUInstallDirs)

# The man page and the completion scripts are written at build time by the drawing program, which
# holds every command's options, from the same command table that parses the line.
set(larkspin_documents
  man "${PROJECT_BINARY_DIR}/share/man/man1/larkspin-widgets.1"
  bash "${PROJECT_BINARY_DIR}/share/bash-completion/completions/larkspin-widgets"
  zsh "${PROJECT_BINARY_DIR}/share/zsh/vendor-completions/_larkspin-widgets"
  fish "${PROJECT_BINARY_DIR}/share/fish/vendor_completions.d/larkspin-widgets.fish")
set(document_files)
while(larkspin_documents)
  list(POP_FRONT larkspin_documents kind file)
  add_custom_command(OUTPUT ${file}
    COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:larkspin-widgets-draw> -DKIND=${kind}
      -DOUT=${file} -P ${CMAKE_CURRENT_LIST_DIR}/GenerateDocument.cmake
    DEPENDS larkspin-widgets-draw ${CMAKE_CURRENT_LIST_DIR}/GenerateDocument.cmake
    COMMENT "Writing the ${kind} document from the command table" VERBATIM)
  list(APPEND document_files ${file})
endwhile()
add_custom_target(larkspin-documents ALL DEPENDS ${document_files})

# What a Debian archive asks of a package beside the programs: the man page and the changelog
# compressed (gzip -9n, no time stamp, so that two builds give the same bytes) and the copyright in
# the machine-readable format. lintian finds nothing to warn of, so there are no overrides.
set(packaging ${PROJECT_SOURCE_DIR}/packaging)
set(packed ${PROJECT_BINARY_DIR}/packed)
add_custom_command(OUTPUT ${packed}/larkspin-widgets.1.gz ${packed}/changelog.gz
  COMMAND ${CMAKE_COMMAND} -E make_directory ${packed}
  COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_BINARY_DIR}/share/man/man1/larkspin-widgets.1
    ${packaging}/changelog ${packed}
  COMMAND gzip -9nf ${packed}/larkspin-widgets.1 ${packed}/changelog
  COMMAND ${CMAKE_COMMAND} -E create_symlink larkspin-widgets.1.gz ${packed}/larkspin-widgets-draw.1.gz
  DEPENDS ${PROJECT_BINARY_DIR}/share/man/man1/larkspin-widgets.1 ${packaging}/changelog
  COMMENT "Compressing the man page and the changelog" VERBATIM)
add_custom_target(larkspin-packed ALL DEPENDS ${packed}/larkspin-widgets.1.gz ${packed}/changelog.gz)
add_dependencies(larkspin-packed larkspin-documents)

install(TARGETS larkspin-widgets larkspin-widgets-draw RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${PROJECT_BINARY_DIR}/share/ DESTINATION ${CMAKE_INSTALL_DATADIR}
  PATTERN "man" EXCLUDE)
# The drawing program is run by the other one, whose page tells of both.
install(FILES ${packed}/larkspin-widgets.1.gz ${packed}/larkspin-widgets-draw.1.gz
  DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${packed}/changelog.gz ${packaging}/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME larkspin-widgets)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "desktop widgets of the Larkspin notes and reminders app")
# Lines of at most 80 characters: dpkg shows the description as it stands.
set(CPACK_PACKAGE_DESCRIPTION "The Today, Coming Up and Quick Actions widgets of the Larkspin notes,
meetings and reminders app, with a stand-in for the desktop widget platform
they are written for. larkspin-widgets tells what each widget shows for the
host app's shared folder and why: timelines, entries, deep links and checks
of the shared files. It ticks reminders as the widgets' tick button does,
draws every widget at every size and appearance as PNG or SVG, and hosts the
live widgets in a web browser, on desktops without a widget platform.")
set(CPACK_PACKAGE_CONTACT "larkspin-widgets developers <widgets@larkspin.invalid>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
# Libraries from dpkg-shlibdeps; zone rules and the fonts the pictures are drawn with by hand.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Without debug information: the .deb stays small; a debug build is made from the source.
set(CPACK_STRIP_FILES ON)
# Deep links opened from the preview host go to the desktop's handler (serve --open-links).
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils")
set(CPACK_DEBIAN_PACKAGE_DEPENDS
  "tzdata, fonts-inter, fonts-noto-core, fonts-noto-cjk, fonts-noto-color-emoji, fonts-material-design-icons-iconfont")
include(CPack)
