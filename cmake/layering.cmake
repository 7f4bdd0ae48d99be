# The one-way arrows between the libraries, checked when the build is configured: an engine
# (what a file or program means) never reaches the screen, the editor, the desk or a host, and
# plctool reaches the screen only through its picture commands. A library may break the rule
# by what it links or by what it includes; both are looked at.

set(PLCDESK_SCREEN_SIDE plc_screen plc_ladder plc_sim plc_desk plc_host_headless plc_host_window
    plctool_pictures)
set(PLCDESK_SCREEN_FOLDERS screen ladder sim desk host programs)

# Every target that target links, directly or through others.
function(plcdesk_link_closure target out)
  set(seen "")
  set(todo ${target})
  while(todo)
    list(POP_FRONT todo t)
    if(NOT TARGET ${t} OR t IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${t})
    get_target_property(libs ${t} LINK_LIBRARIES)
    if(libs)
      foreach(lib ${libs})
        string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" lib "${lib}")
        list(APPEND todo ${lib})
      endforeach()
    endif()
  endwhile()
  list(REMOVE_ITEM seen ${target})
  set(${out} ${seen} PARENT_SCOPE)
endfunction()

function(plcdesk_forbid_links target)
  if(NOT TARGET ${target})
    return()
  endif()
  plcdesk_link_closure(${target} reached)
  foreach(bad ${ARGN})
    if(bad IN_LIST reached)
      message(FATAL_ERROR "${target} reaches ${bad}: an engine or a headless program must not "
                          "depend on the screen side (cmake/layering.cmake)")
    endif()
  endforeach()
endfunction()

# The first of srcs that includes a header of one of the given folders stops the build.
function(plcdesk_forbid_includes srcs)
  string(JOIN "|" banned ${ARGN})
  foreach(src ${srcs})
    file(STRINGS ${src} hits REGEX "^#include \"(${banned})/")
    if(hits)
      list(GET hits 0 first)
      message(FATAL_ERROR "${src}: ${first}: an engine must not include the screen side "
                          "(cmake/layering.cmake)")
    endif()
  endforeach()
endfunction()

function(plcdesk_check_layering)
  foreach(engine plc diagram auxfile compiler creator link plcemu iec gateway serialdev)
    plcdesk_forbid_links(plc_${engine} ${PLCDESK_SCREEN_SIDE})
    file(GLOB_RECURSE srcs ${PROJECT_SOURCE_DIR}/src/${engine}/*.cpp
         ${PROJECT_SOURCE_DIR}/src/${engine}/*.h)
    plcdesk_forbid_includes("${srcs}" ${PLCDESK_SCREEN_FOLDERS})
  endforeach()
  foreach(program plcemu plcgate)
    plcdesk_forbid_links(${program} ${PLCDESK_SCREEN_SIDE})
  endforeach()
  plcdesk_forbid_links(plctool_commands plc_screen plc_ladder plc_sim plc_desk)
  get_target_property(srcs plctool_commands SOURCES)
  plcdesk_forbid_includes("${srcs}" screen ladder sim desk)
endfunction()
