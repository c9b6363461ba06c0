# The program folder: both programs side by side with what they look for beside themselves.
# The build's bin/ is one (the specifications are placed there by the top-level file, the help
# pages here); `cmake --install` lays out another under the prefix:
#
#   Runwright, RWLV          the programs; each keeps its settings in Config/ beside itself
#   SpecFiles/*.rws          the bundled specifications
#   help/*.html              the pages that Online Help opens
#   icons/*.svg              the program icons, named by the desktop entries
#   runwright.desktop        desktop entries for both programs, naming the installed paths
#   rwlv.desktop
#   runwright-preset.xml     the MIME package that declares preset files (*.rwp), so that the
#                            desktop opens them with the entry above
#
# Because the programs write Config/ beside themselves, the folder must be one the user may
# write to: by default ~/runwright rather than a shared system folder.

if(CMAKE_INSTALL_PREFIX_INITIALIZED_TO_DEFAULT AND DEFINED ENV{HOME})
    set(CMAKE_INSTALL_PREFIX "$ENV{HOME}/runwright" CACHE PATH
        "Program folder for cmake --install" FORCE)
endif()

# Help pages beside the build's programs, so that Online Help works from a build too.
file(GLOB RW_HELP_PAGES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/docs/help/*.html)
add_custom_target(helppages ALL
    COMMAND ${CMAKE_COMMAND} -E make_directory ${RW_PROGRAM_DIR}/help
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${RW_HELP_PAGES} ${RW_PROGRAM_DIR}/help/
    DEPENDS ${RW_HELP_PAGES}
    COMMENT "Placing the help pages beside the programs")
add_dependencies(Runwright helppages)
add_dependencies(RWLV helppages)

install(TARGETS Runwright RWLV RUNTIME DESTINATION .)
install(FILES ${RW_SPEC_FILES} DESTINATION SpecFiles)
install(FILES ${RW_HELP_PAGES} DESTINATION help)
install(FILES ${PROJECT_SOURCE_DIR}/resources/runwright.svg ${PROJECT_SOURCE_DIR}/resources/rwlv.svg
        DESTINATION icons)
install(FILES ${PROJECT_SOURCE_DIR}/resources/runwright-preset.xml DESTINATION .)

# The desktop entries name the folder given at install time (cmake --install --prefix), so
# they are made then, not when the build is configured.
install(CODE "set(RW_DESKTOP_TEMPLATES \"${PROJECT_SOURCE_DIR}/resources\")
              set(RW_DESKTOP_STAGING \"${CMAKE_CURRENT_BINARY_DIR}/desktop\")")
install(CODE [[
    # Inside a quoted Exec argument these characters would need escapes that the desktop
    # reads differently from the shell: rather no entry than a wrong one.
    set(rw_unsafe FALSE)
    foreach(character "\"" "`" "$" "\\" "%")
        string(FIND "${CMAKE_INSTALL_PREFIX}" "${character}" at)
        if(NOT at EQUAL -1)
            set(rw_unsafe TRUE)
        endif()
    endforeach()
    if(rw_unsafe)
        message(WARNING "No desktop entries: ${CMAKE_INSTALL_PREFIX} holds a character that "
                        "a desktop entry cannot name safely (\" ` $ \\ %).")
    else()
        # One staging folder per prefix: installs into two folders may run at once.
        string(MD5 rw_key "${CMAKE_INSTALL_PREFIX}")
        foreach(entry runwright rwlv)
            configure_file("${RW_DESKTOP_TEMPLATES}/${entry}.desktop.in"
                           "${RW_DESKTOP_STAGING}/${rw_key}/${entry}.desktop" @ONLY)
            file(INSTALL "${RW_DESKTOP_STAGING}/${rw_key}/${entry}.desktop"
                 DESTINATION "${CMAKE_INSTALL_PREFIX}")
        endforeach()
    endif()
]])
