# Core libraries hold the rules and run without a display: they use Qt Core and nothing of Qt Gui
# or Qt Widgets. rw_core_only(<target>) enforces that for one target (a library, or a test that
# must run without one) in two ways:
#
# - When it compiles: every Qt Gui and Qt Widgets header starts by including its module's
#   global header; the target finds a stand-in for those first that stops the build with a
#   message, so even <QtWidgets/QWidget> through the shared include root fails.
# - When the project is configured: everything the target links, directly or through other
#   targets, is searched for Qt Gui, Qt Widgets and libraries built on them; the configure stops
#   naming the chain that brings one in. The search runs once every folder has been read, so a
#   link added after the call is seen too.
include_guard(GLOBAL)

set(RW_CORE_GUARD_DIR ${CMAKE_CURRENT_LIST_DIR}/core-only)

# Names of link items that bring in a window system.
set(RW_CORE_FORBIDDEN_TARGETS
    "^Qt6?::(Gui|GuiPrivate|Widgets|WidgetsPrivate|OpenGL|OpenGLWidgets|PrintSupport|Svg|SvgWidgets)$")
set(RW_CORE_FORBIDDEN_FILES "(Qt6(Gui|Widgets|OpenGL|PrintSupport)|qscintilla)")

function(rw_core_only target)
    target_include_directories(${target} BEFORE PRIVATE ${RW_CORE_GUARD_DIR})
    set_property(GLOBAL APPEND PROPERTY RW_CORE_TARGETS ${target})
    get_property(deferred GLOBAL PROPERTY RW_CORE_CHECK_DEFERRED)
    if(NOT deferred)
        set_property(GLOBAL PROPERTY RW_CORE_CHECK_DEFERRED TRUE)
        # Every target exists once the top-level file has been read to its end.
        cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL rw_check_core_libraries)
    endif()
endfunction()

# The link items of one target, generator expressions reduced to the targets they name.
function(_rw_link_items target out)
    get_target_property(imported ${target} IMPORTED)
    get_target_property(type ${target} TYPE)
    set(items)
    if(NOT imported AND NOT type STREQUAL "INTERFACE_LIBRARY")
        get_target_property(direct ${target} LINK_LIBRARIES)
        if(direct)
            list(APPEND items ${direct})
        endif()
    endif()
    get_target_property(interface ${target} INTERFACE_LINK_LIBRARIES)
    if(interface)
        list(APPEND items ${interface})
    endif()
    set(result)
    foreach(item IN LISTS items)
        # Items added from another folder are fenced by "::@(folder)" markers.
        string(REGEX REPLACE "::@(\\(.*\\))?$" "" item "${item}")
        if(item MATCHES "[$]<")
            # A generator expression links what it names under some condition
            # ($<BUILD_INTERFACE:Qt6::Widgets>, $<$<CONFIG:Debug>:Qt6::Gui>, $<LINK_ONLY:...>), and
            # a core may link it under none: every name in it counts. Its keywords and values are
            # no targets and no library files, so they pass.
            string(REPLACE "::" "@RW_SCOPE@" item "${item}")
            string(REGEX REPLACE "[$<>:,]" ";" item "${item}")
            string(REPLACE "@RW_SCOPE@" "::" item "${item}")
        endif()
        foreach(name IN LISTS item)
            if(NOT name STREQUAL "")
                list(APPEND result "${name}")
            endif()
        endforeach()
    endforeach()
    set(${out} ${result} PARENT_SCOPE)
endfunction()

function(rw_check_core_libraries)
    get_property(cores GLOBAL PROPERTY RW_CORE_TARGETS)
    set(failures)
    foreach(core IN LISTS cores)
        # Breadth-first over the link graph, remembering how each item was reached.
        set(queue ${core})
        set(seen ${core})
        string(MAKE_C_IDENTIFIER "${core}" key)
        set(chain_${key} ${core})
        while(queue)
            list(POP_FRONT queue current)
            if(NOT TARGET ${current})
                continue()
            endif()
            _rw_link_items(${current} items)
            string(MAKE_C_IDENTIFIER "${current}" from)
            foreach(item IN LISTS items)
                if(item IN_LIST seen)
                    continue()
                endif()
                list(APPEND seen ${item})
                string(MAKE_C_IDENTIFIER "${item}" key)
                set(chain_${key} "${chain_${from}} -> ${item}")
                if(item MATCHES "${RW_CORE_FORBIDDEN_TARGETS}")
                    list(APPEND failures "  ${chain_${key}}")
                elseif(NOT TARGET ${item} AND item MATCHES "${RW_CORE_FORBIDDEN_FILES}")
                    list(APPEND failures "  ${chain_${key}}")
                elseif(TARGET ${item})
                    list(APPEND queue ${item})
                endif()
            endforeach()
        endwhile()
    endforeach()
    if(failures)
        list(JOIN failures "\n" text)
        message(FATAL_ERROR
            "A core library links Qt Gui or Qt Widgets; cores use Qt Core only:\n${text}\n"
            "Move the code that needs a window into a gui library.")
    endif()
endfunction()
