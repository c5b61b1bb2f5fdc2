# The business folders form one library: they meet through the tables they share.
set(VQ_BUSINESS_DIRS shell rental cards goods cashier)

set(VQ_BUSINESS_SOURCES)
set(VQ_SCHEMA_FILES)
foreach(dir ${VQ_BUSINESS_DIRS})
  file(GLOB_RECURSE _src CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp ${CMAKE_SOURCE_DIR}/${dir}/*.h)
  list(APPEND VQ_BUSINESS_SOURCES ${_src})
  file(GLOB _sql CONFIGURE_DEPENDS RELATIVE ${CMAKE_SOURCE_DIR}
       ${CMAKE_SOURCE_DIR}/${dir}/schema/*.sql ${CMAKE_SOURCE_DIR}/${dir}/scratch/*.sql)
  list(APPEND VQ_SCHEMA_FILES ${_sql})
endforeach()

add_library(vq_business STATIC ${VQ_BUSINESS_SOURCES})
target_include_directories(vq_business PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(vq_business PUBLIC vq_platform Qt6::Widgets Qt6::Sql Qt6::PrintSupport Qt6::Charts
                      Qt6::Multimedia Qt6::MultimediaWidgets)
target_precompile_headers(vq_business PRIVATE <QtCore> <QtGui> <QtWidgets> <QtSql>)
# The program's icon, at the sizes a desktop asks for.
file(GLOB VQ_ICON_FILES CONFIGURE_DEPENDS RELATIVE ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/shell/icon/*.png)
qt_add_resources(vq_business vq_icon PREFIX "/" BASE ${CMAKE_SOURCE_DIR} FILES ${VQ_ICON_FILES})
if(VQ_SCHEMA_FILES)
  qt_add_resources(vq_business vq_schema PREFIX "/" BASE ${CMAKE_SOURCE_DIR} FILES ${VQ_SCHEMA_FILES})
endif()
# File-local twins of helpers that other files of their batch define too (mainDb, yes and no,
# stockIn): compiled apart until they share them.
set(_apart rental/kztcx.cpp rental/jcghcxpages.cpp rental/sgxh.cpp rental/kztcxr.cpp goods/spxhcx.cpp
    goods/spxhcxr.cpp goods/spxhcxpost.cpp goods/financetotals.cpp goods/goodsposting.cpp
    cashier/cppd.cpp cashier/stocksheetform.cpp)
list(TRANSFORM _apart PREPEND ${CMAKE_SOURCE_DIR}/)
set_source_files_properties(${_apart} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
