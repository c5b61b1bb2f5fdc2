# Each business folder is its own library, in layer order: a folder links only the one below
# it. Each folder's tables (schema/ and scratch/ *.sql) go into its library's resources.
set(VQ_BUSINESS_DIRS shell cards rental goods cashier)

set(_below vq_platform)
foreach(dir ${VQ_BUSINESS_DIRS})
  set(_target vq_${dir})
  file(GLOB_RECURSE _src CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp ${CMAKE_SOURCE_DIR}/${dir}/*.h)
  add_library(${_target} STATIC ${_src})
  target_include_directories(${_target} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${_target} PUBLIC ${_below} Qt6::Widgets Qt6::Sql Qt6::PrintSupport)
  target_precompile_headers(${_target} PRIVATE <QtCore> <QtGui> <QtWidgets> <QtSql>)
  file(GLOB _sql CONFIGURE_DEPENDS RELATIVE ${CMAKE_SOURCE_DIR}
       ${CMAKE_SOURCE_DIR}/${dir}/schema/*.sql ${CMAKE_SOURCE_DIR}/${dir}/scratch/*.sql)
  if(_sql)
    qt_add_resources(${_target} vq_schema_${dir} PREFIX "/" BASE ${CMAKE_SOURCE_DIR} FILES ${_sql})
  endif()
  set(_below ${_target})
endforeach()

# The member photo's camera and the sales chart.
target_link_libraries(vq_cards PUBLIC Qt6::Multimedia Qt6::MultimediaWidgets)
target_link_libraries(vq_cashier PUBLIC Qt6::Charts)

# The program's icon, at the sizes a desktop asks for.
file(GLOB VQ_ICON_FILES CONFIGURE_DEPENDS RELATIVE ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/shell/icon/*.png)
qt_add_resources(vq_shell vq_icon PREFIX "/" BASE ${CMAKE_SOURCE_DIR} FILES ${VQ_ICON_FILES})

# A library links only what its own objects use, so a call into a folder above would go
# unnoticed until the program links. Each folder's every object is therefore linked once with
# the folders below it alone: such a call fails the build there.
foreach(dir platform ${VQ_BUSINESS_DIRS})
  add_executable(vq_${dir}_layer ${CMAKE_SOURCE_DIR}/cmake/layercheck.cpp)
  target_link_libraries(vq_${dir}_layer PRIVATE -Wl,--whole-archive vq_${dir} -Wl,--no-whole-archive)
endforeach()
