# The picture library window and its resize window. A target of their own beside the organ
# dialogs' (organs/ui/CMakeLists.txt), in the same layer.
find_package(Qt6 REQUIRED COMPONENTS Concurrent)
add_library(atelion_picture_ui STATIC
  ${CMAKE_CURRENT_LIST_DIR}/picture_library_window.cpp
  ${CMAKE_CURRENT_LIST_DIR}/picture_resize_window.cpp
)
set_target_properties(atelion_picture_ui PROPERTIES AUTOMOC ON)
target_link_libraries(atelion_picture_ui PUBLIC atelion_ui_common Qt6::Concurrent)
