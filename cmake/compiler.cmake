set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_C_STANDARD 11)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
set(CMAKE_C_VISIBILITY_PRESET hidden)
set(CMAKE_CXX_VISIBILITY_PRESET hidden)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)

# The build type of the sanitizer presets.
set(CMAKE_C_FLAGS_CHECKED "-O1 -g1")
set(CMAKE_CXX_FLAGS_CHECKED "-O1 -g1 -D_GLIBCXX_ASSERTIONS")

# Pictures and sound are exact to the bit, so no multiplication may be fused with an addition.
add_compile_options(-Wall -Wextra -ffp-contract=off)
add_compile_definitions(QT_NO_KEYWORDS)

if(KORVANITE_WERROR)
    add_compile_options(-Werror)
endif()

# Clang finds deprecated calls inside the algorithms of GCC 12's standard library (std::stable_sort).
if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    add_compile_options($<$<COMPILE_LANGUAGE:CXX>:-Wno-deprecated-declarations>)
endif()

if(KORVANITE_SANITIZE)
    add_compile_options(-fsanitize=${KORVANITE_SANITIZE} -fno-sanitize-recover=all
                        -fno-omit-frame-pointer)
    add_link_options(-fsanitize=${KORVANITE_SANITIZE})
endif()
