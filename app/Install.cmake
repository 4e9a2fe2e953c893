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

install(TARGETS larkspin-widgets larkspin-widgets-draw RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${PROJECT_BINARY_DIR}/share/ DESTINATION ${CMAKE_INSTALL_DATADIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME larkspin-widgets)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
  "Shows, draws, checks and hosts the Larkspin desktop widgets")
set(CPACK_PACKAGE_CONTACT "larkspin-widgets developers <widgets@larkspin.invalid>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
# Libraries from dpkg-shlibdeps; zone rules and the fonts the pictures are drawn with by hand.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
  "tzdata, fonts-inter, fonts-noto-core, fonts-noto-cjk, fonts-noto-color-emoji, fonts-material-design-icons-iconfont")
include(CPack)
