# The compiled help file, the help viewer's library and the program's version texts.
#
# The German help pages in help/ are compiled with chmcmd (Free Pascal's help compiler)
# into "Sorvana Fräsen Hilfe Version 15.chm" beside the program in ${PROJECT_BINARY_DIR}/bin.
# The program reads it with libchm.

set(SORVANA_HELP_FILE_NAME "Sorvana Fräsen Hilfe Version 15.chm")
set(SORVANA_HELP_FILE "${PROJECT_BINARY_DIR}/bin/${SORVANA_HELP_FILE_NAME}")

find_program(CHMCMD_EXECUTABLE chmcmd REQUIRED)
find_path(CHMLIB_INCLUDE_DIR chm_lib.h REQUIRED)
find_library(CHMLIB_LIBRARY chm REQUIRED)

file(GLOB help_sources CONFIGURE_DEPENDS
  ${PROJECT_SOURCE_DIR}/help/*.htm ${PROJECT_SOURCE_DIR}/help/*.hhp
  ${PROJECT_SOURCE_DIR}/help/*.hhc ${PROJECT_SOURCE_DIR}/help/*.hhk)
set(help_work ${PROJECT_BINARY_DIR}/help)
file(MAKE_DIRECTORY ${help_work})
# The compiler writes beside its project file; it works on a copy so the source stays clean.
add_custom_command(
  OUTPUT ${SORVANA_HELP_FILE}
  COMMAND ${CMAKE_COMMAND} -E copy ${help_sources} ${help_work}
  COMMAND ${CHMCMD_EXECUTABLE} hilfe.hhp > chmcmd.log
  COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/bin
  COMMAND ${CMAKE_COMMAND} -E copy ${help_work}/hilfe.chm ${SORVANA_HELP_FILE}
  WORKING_DIRECTORY ${help_work}
  DEPENDS ${help_sources}
  COMMENT "Compiling the help file"
  VERBATIM)


add_custom_target(help_file ALL DEPENDS ${SORVANA_HELP_FILE})

# The help viewer reads the compiled file through libchm.
target_include_directories(sorvana_platform_core SYSTEM PUBLIC ${CHMLIB_INCLUDE_DIR})
target_link_libraries(sorvana_platform_core PUBLIC ${CHMLIB_LIBRARY})

# File and product version of the program, from the project version.
target_compile_definitions(sorvana_info PRIVATE SORVANA_FILE_VERSION="${PROJECT_VERSION}.0")
add_dependencies(sorvana-fraesen help_file)

function(help_add_test_dependencies)
  if(TARGET test_info)
    add_dependencies(test_info help_file kelvrin_sim)
  endif()
endfunction()
cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL help_add_test_dependencies)

# On Windows the program file carries the same texts as its version resource.
if(WIN32)
  configure_file(${PROJECT_SOURCE_DIR}/packaging/windows/sorvana-fraesen.rc.in
                 ${PROJECT_BINARY_DIR}/sorvana-fraesen.rc @ONLY)
  target_sources(sorvana-fraesen PRIVATE ${PROJECT_BINARY_DIR}/sorvana-fraesen.rc)
endif()
