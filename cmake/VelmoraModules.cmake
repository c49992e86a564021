# velmora_add_module_dll(NAME <target> OUTPUT <file base name> DEF <file.def>
#                        SOURCES ... [LIBRARIES ...])
# A DLL whose exports are exactly those of its module-definition file:
# undecorated standard-call names, as the runtime and the host look them up.
function(velmora_add_module_dll)
  cmake_parse_arguments(ARG "" "NAME;OUTPUT;DEF" "SOURCES;LIBRARIES" ${ARGN})
  add_library(${ARG_NAME} SHARED ${ARG_SOURCES} ${ARG_DEF})
  set_target_properties(${ARG_NAME} PROPERTIES OUTPUT_NAME ${ARG_OUTPUT} SUFFIX .dll)
  # Plain names in the .def file bind to the decorated standard-call symbols
  # on 32-bit targets; --kill-at exports them undecorated.
  target_link_options(${ARG_NAME} PRIVATE -Wl,--kill-at -Wl,--enable-stdcall-fixup)
  if(ARG_LIBRARIES)
    target_link_libraries(${ARG_NAME} PRIVATE ${ARG_LIBRARIES})
  endif()
endfunction()
