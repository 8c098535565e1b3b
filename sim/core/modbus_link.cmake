# The simulator's link to a real device over Modbus RTU (plain C++, libmodbus). Included from the
# top CMakeLists; the rest of sim/ is the simulator program's.
pkg_check_modules(MODBUS REQUIRED IMPORTED_TARGET libmodbus)
add_library(atelion_sim_link STATIC ${CMAKE_CURRENT_LIST_DIR}/modbus_link.cpp)
target_include_directories(atelion_sim_link PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(atelion_sim_link PUBLIC atelion_core PkgConfig::MODBUS)
