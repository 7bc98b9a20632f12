set(KORVANITE_PROGRAM_DIR ${CMAKE_BINARY_DIR}/program)

# korvanite_library(<folder> <libraries>...): the library made of the sources in src/<folder>.
function(korvanite_library folder)
    file(GLOB sources CONFIGURE_DEPENDS ${folder}/*.cpp ${folder}/*.h)
    add_library(${folder} STATIC ${sources})
    set_target_properties(${folder} PROPERTIES LINKER_LANGUAGE CXX)
    target_include_directories(${folder} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${folder} PUBLIC ${ARGN})
endfunction()

# korvanite_plugin(<folder>/<name>.dll SOURCES ... [LIBRARIES ...] [ROOT <directory>]): a plug-in in
# the program folder, or below ROOT. Its target is called <name>.
function(korvanite_plugin file)
    cmake_parse_arguments(ARG "" "ROOT" "SOURCES;LIBRARIES" ${ARGN})
    cmake_path(GET file STEM name)
    cmake_path(GET file PARENT_PATH folder)
    add_library(${name} MODULE ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE sdk ${ARG_LIBRARIES})
    if(NOT ARG_ROOT)
        set(ARG_ROOT ${KORVANITE_PROGRAM_DIR})
        add_dependencies(bundled_plugins ${name})
    endif()
    set_target_properties(${name} PROPERTIES PREFIX "" SUFFIX ".dll"
                                             LIBRARY_OUTPUT_DIRECTORY ${ARG_ROOT}/${folder})
endfunction()

# korvanite_program_files(<target> <folder> <files>...): copies files into the program folder.
function(korvanite_program_files target folder)
    foreach(file IN LISTS ARGN)
        cmake_path(GET file FILENAME name)
        cmake_path(ABSOLUTE_PATH file)
        set(copy ${KORVANITE_PROGRAM_DIR}/${folder}/${name})
        add_custom_command(OUTPUT ${copy} COMMAND ${CMAKE_COMMAND} -E copy ${file} ${copy}
                           DEPENDS ${file} VERBATIM)
        list(APPEND copies ${copy})
    endforeach()
    add_custom_target(${target} DEPENDS ${copies})
    add_dependencies(program ${target})
endfunction()
