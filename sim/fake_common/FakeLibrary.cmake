# fake_driver_library(<target> <output name> <source> <definition>): a fake driver library
# built from <source> and the shared fake code, and the same library built with <definition>,
# which leaves out one of the looked-up functions (target <target>_incomplete, file
# <output name>_incomplete). Tests load both by path; they are never installed.
find_package(Threads REQUIRED)
set(fake_common_dir ${CMAKE_CURRENT_LIST_DIR})

function(fake_driver_library target output source definition)
  set(CMAKE_AUTOMOC OFF)
  foreach(variant IN ITEMS "" _incomplete)
    add_library(${target}${variant} SHARED ${source} ${fake_common_dir}/FakeBus.cpp
                ${fake_common_dir}/FakeDefaultBus.cpp ${fake_common_dir}/FakeCommon.cpp)
    target_link_libraries(${target}${variant} PRIVATE fl_sim Threads::Threads)
    target_include_directories(${target}${variant} PRIVATE ${fake_common_dir})
    set_target_properties(${target}${variant} PROPERTIES OUTPUT_NAME ${output}${variant})
  endforeach()
  target_compile_definitions(${target}_incomplete PRIVATE ${definition})
  if(NOT TARGET fl_fake_drivers)
    add_custom_target(fl_fake_drivers)
  endif()
  add_dependencies(fl_fake_drivers ${target} ${target}_incomplete)
endfunction()
