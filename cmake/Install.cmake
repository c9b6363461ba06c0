# Two layouts. The build's bin/ is a portable program folder: both programs side by side with
# what they look for beside themselves (the specifications placed by the top-level file, the help
# pages here, the file "portable"). `cmake --install build --prefix /usr` (or /usr/local, /opt/x)
# lays out a system install as the file-system hierarchy has it; the programs find it by their
# own folder and keep each user's files in the XDG base directories (common/FileLocations.h):
#
#   bin/Runwright, bin/RWLV            the programs, with the links runwright and rwlv
#   share/runwright/SpecFiles/*.rws    the bundled specifications
#   share/doc/runwright/help/*.html    the pages Online Help opens
#   share/doc/runwright/examples/      the bundled examples, their presets as templates
#   share/applications/*.desktop       desktop entries for both programs
#   share/mime/packages/runwright-preset.xml   declares preset files (*.rwp)
#   share/icons/hicolor/*/apps/        the icons, scalable and drawn at the usual sizes
#   share/metainfo/                    the AppStream description
#   share/man/man1/                    runwright.1 and rwlv.1
#
# An install makes neither Config/ nor "portable": an installed copy never writes beside itself.

include(GNUInstallDirs)

# Help pages beside the build's programs, so that Online Help works from a build too.
file(GLOB RW_HELP_PAGES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/docs/help/*.html)
add_custom_target(helppages ALL
    COMMAND ${CMAKE_COMMAND} -E make_directory ${RW_PROGRAM_DIR}/help
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${RW_HELP_PAGES} ${RW_PROGRAM_DIR}/help/
    DEPENDS ${RW_HELP_PAGES}
    COMMENT "Placing the help pages beside the programs")
add_dependencies(Runwright helppages)
add_dependencies(RWLV helppages)

set(RW_STAGING ${CMAKE_BINARY_DIR}/install-staging)
set(RW_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/runwright)

install(TARGETS Runwright RWLV RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# Lower-case command names, as a shell user types them.
file(MAKE_DIRECTORY ${RW_STAGING}/links)
file(CREATE_LINK Runwright ${RW_STAGING}/links/runwright SYMBOLIC)
file(CREATE_LINK RWLV ${RW_STAGING}/links/rwlv SYMBOLIC)
install(FILES ${RW_STAGING}/links/runwright ${RW_STAGING}/links/rwlv
        DESTINATION ${CMAKE_INSTALL_BINDIR})

install(FILES ${RW_SPEC_FILES} DESTINATION ${CMAKE_INSTALL_DATADIR}/runwright/SpecFiles)
install(FILES ${RW_HELP_PAGES} DESTINATION ${RW_DOC_DIR}/help)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/examples/ DESTINATION ${RW_DOC_DIR}/examples
        FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
install(FILES ${PROJECT_SOURCE_DIR}/resources/debian/copyright DESTINATION ${RW_DOC_DIR})

install(FILES ${PROJECT_SOURCE_DIR}/resources/runwright-preset.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages)
install(FILES ${PROJECT_SOURCE_DIR}/resources/org.runwright.Runwright.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# Icons: the drawings themselves, and pictures of the usual sizes for desktops that do not draw
# SVG, made from them at build time.
foreach(icon runwright rwlv)
    install(FILES ${PROJECT_SOURCE_DIR}/resources/${icon}.svg
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
endforeach()
find_program(RW_RSVG_CONVERT rsvg-convert)
if(RW_RSVG_CONVERT)
    set(RW_ICON_PICTURES)
    foreach(size 16 22 24 32 48 64 128 256)
        foreach(icon runwright rwlv)
            set(picture ${RW_STAGING}/icons/${size}x${size}/${icon}.png)
            add_custom_command(OUTPUT ${picture}
                COMMAND ${CMAKE_COMMAND} -E make_directory ${RW_STAGING}/icons/${size}x${size}
                COMMAND ${RW_RSVG_CONVERT} --width ${size} --height ${size} --keep-aspect-ratio
                        --output ${picture} ${PROJECT_SOURCE_DIR}/resources/${icon}.svg
                DEPENDS ${PROJECT_SOURCE_DIR}/resources/${icon}.svg VERBATIM)
            list(APPEND RW_ICON_PICTURES ${picture})
            install(FILES ${picture}
                    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
        endforeach()
    endforeach()
    add_custom_target(iconpictures ALL DEPENDS ${RW_ICON_PICTURES})
else()
    message(WARNING "rsvg-convert (librsvg2-bin) is missing: an install gets the scalable icons "
                    "only.")
endif()

# Manual pages, compressed as the system keeps them (no name or time in the gzip header, so the
# package is the same for the same sources); the programs' own spellings link to them.
set(RW_MAN_PAGES)
foreach(page runwright rwlv)
    set(compressed ${RW_STAGING}/man/${page}.1.gz)
    add_custom_command(OUTPUT ${compressed}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${RW_STAGING}/man
        COMMAND gzip -9 -n -c ${PROJECT_SOURCE_DIR}/docs/man/${page}.1 > ${compressed}
        DEPENDS ${PROJECT_SOURCE_DIR}/docs/man/${page}.1 VERBATIM)
    list(APPEND RW_MAN_PAGES ${compressed})
endforeach()
file(MAKE_DIRECTORY ${RW_STAGING}/man)
file(CREATE_LINK runwright.1.gz ${RW_STAGING}/man/Runwright.1.gz SYMBOLIC)
file(CREATE_LINK rwlv.1.gz ${RW_STAGING}/man/RWLV.1.gz SYMBOLIC)
add_custom_target(manpages ALL DEPENDS ${RW_MAN_PAGES})
install(FILES ${RW_MAN_PAGES} ${RW_STAGING}/man/Runwright.1.gz ${RW_STAGING}/man/RWLV.1.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# The desktop entries name the programs' folder given at install time (cmake --install
# --prefix), so they are made then, not when the build is configured.
install(CODE "set(RW_DESKTOP_TEMPLATES \"${PROJECT_SOURCE_DIR}/resources\")
              set(RW_DESKTOP_STAGING \"${RW_STAGING}/desktop\")
              set(RW_BINDIR \"${CMAKE_INSTALL_BINDIR}\")
              set(RW_DATADIR \"${CMAKE_INSTALL_DATADIR}\")")
install(CODE [[
    if(IS_ABSOLUTE "${RW_BINDIR}")
        set(RW_PROGRAM_FOLDER "${RW_BINDIR}")
    else()
        set(RW_PROGRAM_FOLDER "${CMAKE_INSTALL_PREFIX}/${RW_BINDIR}")
    endif()
    # Inside a quoted Exec argument these characters would need escapes that the desktop
    # reads differently from the shell: rather no entry than a wrong one.
    set(rw_unsafe FALSE)
    foreach(character "\"" "`" "$" "\\" "%")
        string(FIND "${RW_PROGRAM_FOLDER}" "${character}" at)
        if(NOT at EQUAL -1)
            set(rw_unsafe TRUE)
        endif()
    endforeach()
    if(rw_unsafe)
        message(WARNING "No desktop entries: ${RW_PROGRAM_FOLDER} holds a character that "
                        "a desktop entry cannot name safely (\" ` $ \\ %).")
    else()
        # Quoted only where the folder needs it: an opener that splits the line at spaces
        # (xdg-open without a desktop environment) would keep the quotes in the program's name.
        set(RW_EXEC_QUOTE "")
        if(RW_PROGRAM_FOLDER MATCHES "[ \t'><~|&;*?#()]")
            set(RW_EXEC_QUOTE "\"")
        endif()
        # One staging folder per prefix: installs into two folders may run at once.
        string(MD5 rw_key "${RW_PROGRAM_FOLDER}")
        foreach(entry runwright rwlv)
            configure_file("${RW_DESKTOP_TEMPLATES}/${entry}.desktop.in"
                           "${RW_DESKTOP_STAGING}/${rw_key}/${entry}.desktop" @ONLY)
            file(INSTALL "${RW_DESKTOP_STAGING}/${rw_key}/${entry}.desktop"
                 DESTINATION "${CMAKE_INSTALL_PREFIX}/${RW_DATADIR}/applications")
        endforeach()
    endif()
]])

include(cmake/Package.cmake)
