# Installing the components as the CMake package "Stratix" with pkg-config files.
#
# A component's CMakeLists.txt ends with one line,
#     stratix_install_component(<Component> <target> [DESCRIPTION <text>])
# which makes the target Stratix::<Component> (an alias in this build, an imported target
# for the package's users), versions its shared library (lib<target>.so.1 -> .so.1.0.0)
# and installs it. A program to install ends with stratix_install_program(<target>).
# stratix_install_package(), called once after every component, writes what follows from
# the targets as they then stand: each component's public headers (the folders in its
# interface include directories), the components it needs and the outside packages
# (cmake/StratixDependencies.cmake), the package configuration and version files and one
# pkg-config file per component.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)
include(${CMAKE_CURRENT_LIST_DIR}/StratixDependencies.cmake)

set(STRATIX_CMAKE_INSTALL_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/Stratix)
set(STRATIX_PKGCONFIG_INSTALL_DIR ${CMAKE_INSTALL_LIBDIR}/pkgconfig)

# Installed into a directory the loader searches anyway (/usr), the libraries and programs
# carry no run path; anywhere else they find their libraries relative to themselves.
if("${CMAKE_INSTALL_FULL_LIBDIR}" IN_LIST CMAKE_CXX_IMPLICIT_LINK_DIRECTORIES)
  set(STRATIX_RELATIVE_RPATH OFF)
else()
  set(STRATIX_RELATIVE_RPATH ON)
endif()

function(stratix_install_component component target)
  cmake_parse_arguments(arg "" "DESCRIPTION" "" ${ARGN})
  add_library(Stratix::${component} ALIAS ${target})
  set_property(GLOBAL APPEND PROPERTY STRATIX_COMPONENTS ${component})
  set_property(GLOBAL PROPERTY STRATIX_COMPONENT_${component}_TARGET ${target})
  set_property(GLOBAL PROPERTY STRATIX_COMPONENT_${component}_DESCRIPTION "${arg_DESCRIPTION}")
  set_property(GLOBAL PROPERTY STRATIX_TARGET_${target}_COMPONENT ${component})
  set_target_properties(${target} PROPERTIES EXPORT_NAME ${component})
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "SHARED_LIBRARY")
    set_target_properties(${target} PROPERTIES
      VERSION ${PROJECT_VERSION}
      SOVERSION ${PROJECT_VERSION_MAJOR})
    if(STRATIX_RELATIVE_RPATH)
      set_target_properties(${target} PROPERTIES INSTALL_RPATH "$ORIGIN")
    endif()
  endif()
  install(TARGETS ${target} EXPORT Stratix${component}Targets
    LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
    INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
  install(EXPORT Stratix${component}Targets
    NAMESPACE Stratix::
    DESTINATION ${STRATIX_CMAKE_INSTALL_DIR})
endfunction()

function(stratix_install_program target)
  if(STRATIX_RELATIVE_RPATH)
    file(RELATIVE_PATH toLibraries ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_LIBDIR})
    set_target_properties(${target} PROPERTIES INSTALL_RPATH "$ORIGIN/${toLibraries}")
  endif()
  install(TARGETS ${target} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endfunction()

# The pkg-config module name of a component: stratix for the library, stratix-<name> for
# the others ("vistaro_model" -> "stratix-vistaro-model").
function(_stratix_pkgconfig_name target out)
  string(REPLACE "_" "-" name ${target})
  if(NOT name MATCHES "^stratix")
    set(name "stratix-${name}")
  endif()
  set(${out} ${name} PARENT_SCOPE)
endfunction()

# Splits a component's link interface into the components it needs and the outside
# targets and plain libraries, failing on an in-build target that is not installed.
function(_stratix_link_interface component target outComponents outOutside outLibraries)
  get_target_property(items ${target} INTERFACE_LINK_LIBRARIES)
  set(components "")
  set(outside "")
  set(libraries "")
  foreach(item IN LISTS items)
    if(item MATCHES "^\\$<BUILD_INTERFACE:" OR item STREQUAL "")
      continue()
    endif()
    if(item MATCHES "^\\$<")
      message(FATAL_ERROR "Stratix::${component}: cannot install the link item ${item}")
    endif()
    if(TARGET ${item})
      get_target_property(aliased ${item} ALIASED_TARGET)
      if(aliased)
        set(item ${aliased})
      endif()
    endif()
    get_property(needed GLOBAL PROPERTY STRATIX_TARGET_${item}_COMPONENT)
    get_property(known GLOBAL PROPERTY STRATIX_OUTSIDE_${item})
    # Outside imported targets are seen only below the folder that found them; their
    # names have "::".
    if(needed)
      list(APPEND components ${needed})
    elseif(known)
      list(APPEND outside ${item})
    elseif(item MATCHES "::")
      message(FATAL_ERROR "Stratix::${component} links ${item} publicly: add ${item} to "
                          "cmake/StratixDependencies.cmake")
    elseif(TARGET ${item})
      message(FATAL_ERROR "Stratix::${component} links ${item} publicly, which is not "
                          "installed: make it a component or link it privately")
    else()
      list(APPEND libraries ${item})
    endif()
  endforeach()
  list(REMOVE_DUPLICATES components)
  list(REMOVE_DUPLICATES outside)
  set(${outComponents} "${components}" PARENT_SCOPE)
  set(${outOutside} "${outside}" PARENT_SCOPE)
  set(${outLibraries} "${libraries}" PARENT_SCOPE)
endfunction()

# Installs the folders below a component's interface include directories (its include
# root) as they are, and points the build-tree include directories at the build only.
function(_stratix_install_headers target)
  get_target_property(directories ${target} INTERFACE_INCLUDE_DIRECTORIES)
  if(NOT directories)
    return()
  endif()
  set(kept "")
  foreach(directory IN LISTS directories)
    if(directory MATCHES "^\\$<")
      list(APPEND kept "${directory}")
    else()
      list(APPEND kept "$<BUILD_INTERFACE:${directory}>")
      install(DIRECTORY ${directory}/ DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}
              FILES_MATCHING PATTERN "*.h" PATTERN "*.hpp")
    endif()
  endforeach()
  set_target_properties(${target} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${kept}")
endfunction()

function(_stratix_write_pkgconfig component target needs outside libraries)
  get_property(description GLOBAL PROPERTY STRATIX_COMPONENT_${component}_DESCRIPTION)
  if(NOT description)
    set(description "Stratix component ${component}")
  endif()
  _stratix_pkgconfig_name(${target} name)
  set(requires "")
  foreach(need IN LISTS needs)
    get_property(needTarget GLOBAL PROPERTY STRATIX_COMPONENT_${need}_TARGET)
    _stratix_pkgconfig_name(${needTarget} needName)
    list(APPEND requires ${needName})
  endforeach()
  set(libs "")
  set(variables "")
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "SHARED_LIBRARY")
    get_target_property(output ${target} OUTPUT_NAME)
    if(NOT output)
      set(output ${target})
    endif()
    list(APPEND libs "-L\${libdir}" "-l${output}")
    set(soname ${CMAKE_SHARED_LIBRARY_PREFIX}${output}${CMAKE_SHARED_LIBRARY_SUFFIX})
    set(variables "soname=${soname}.${PROJECT_VERSION_MAJOR}\n")
  endif()
  foreach(item IN LISTS outside)
    get_property(module GLOBAL PROPERTY STRATIX_OUTSIDE_${item}_PKGCONFIG)
    get_property(flags GLOBAL PROPERTY STRATIX_OUTSIDE_${item}_LIBS)
    list(APPEND requires ${module})
    list(APPEND libs ${flags})
  endforeach()
  foreach(library IN LISTS libraries)
    if(library MATCHES "^-")
      list(APPEND libs ${library})
    else()
      list(APPEND libs "-l${library}")
    endif()
  endforeach()
  list(REMOVE_DUPLICATES requires)
  list(REMOVE_DUPLICATES libs)
  list(JOIN requires " " requires)
  list(JOIN libs " " libs)
  file(RELATIVE_PATH toPrefix ${CMAKE_INSTALL_FULL_LIBDIR}/pkgconfig ${CMAKE_INSTALL_PREFIX})
  string(REGEX REPLACE "/$" "" toPrefix "${toPrefix}")
  set(file ${PROJECT_BINARY_DIR}/pkgconfig/${name}.pc)
  file(WRITE ${file}
    "prefix=\${pcfiledir}/${toPrefix}\n"
    "libdir=\${prefix}/${CMAKE_INSTALL_LIBDIR}\n"
    "includedir=\${prefix}/${CMAKE_INSTALL_INCLUDEDIR}\n"
    "${variables}"
    "\n"
    "Name: ${name}\n"
    "Description: ${description}\n"
    "Version: ${PROJECT_VERSION}\n"
    "Requires: ${requires}\n"
    "Cflags: -I\${includedir}\n"
    "Libs: ${libs}\n")
  install(FILES ${file} DESTINATION ${STRATIX_PKGCONFIG_INSTALL_DIR})
endfunction()

function(stratix_install_package)
  get_property(components GLOBAL PROPERTY STRATIX_COMPONENTS)
  set(debian "")
  foreach(component IN LISTS components)
    get_property(target GLOBAL PROPERTY STRATIX_COMPONENT_${component}_TARGET)
    _stratix_link_interface(${component} ${target} needs outside libraries)
    set(needs_${component} "${needs}")
    set(find "")
    foreach(item IN LISTS outside)
      get_property(arguments GLOBAL PROPERTY STRATIX_OUTSIDE_${item}_FIND)
      get_property(package GLOBAL PROPERTY STRATIX_OUTSIDE_${item}_DEBIAN)
      list(APPEND find "${arguments}")
      list(APPEND debian ${package})
    endforeach()
    list(REMOVE_DUPLICATES find)
    set(find_${component} "${find}")
    set(outside_${component} "${outside}")
    _stratix_install_headers(${target})
    target_compile_features(${target} INTERFACE cxx_std_${CMAKE_CXX_STANDARD})
    _stratix_write_pkgconfig(${component} ${target} "${needs}" "${outside}" "${libraries}")
  endforeach()

  # Dependencies first: a component's targets file refers to those of the components it
  # needs, which must be loaded before it.
  set(ordered "")
  set(pending ${components})
  while(pending)
    set(progress OFF)
    foreach(component IN LISTS pending)
      set(ready ON)
      foreach(need IN LISTS needs_${component})
        if(NOT need IN_LIST ordered)
          set(ready OFF)
        endif()
      endforeach()
      if(ready)
        list(APPEND ordered ${component})
        list(REMOVE_ITEM pending ${component})
        set(progress ON)
      endif()
    endforeach()
    if(NOT progress)
      message(FATAL_ERROR "Stratix components need each other in a cycle: ${pending}")
    endif()
  endwhile()

  set(table "# The package's components, dependencies first, and what each needs.\n")
  string(APPEND table "set(_Stratix_COMPONENTS ${ordered})\n")
  foreach(component IN LISTS ordered)
    string(APPEND table "set(_Stratix_${component}_NEEDS ${needs_${component}})\n")
    string(APPEND table "set(_Stratix_${component}_FIND \"${find_${component}}\")\n")
    string(APPEND table "set(_Stratix_${component}_OUTSIDE ${outside_${component}})\n")
  endforeach()
  file(WRITE ${PROJECT_BINARY_DIR}/cmake/StratixComponents.cmake "${table}")
  configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/StratixConfig.cmake.in
    ${PROJECT_BINARY_DIR}/cmake/StratixConfig.cmake
    INSTALL_DESTINATION ${STRATIX_CMAKE_INSTALL_DIR})
  write_basic_package_version_file(${PROJECT_BINARY_DIR}/cmake/StratixConfigVersion.cmake
    VERSION ${PROJECT_VERSION}
    COMPATIBILITY SameMajorVersion)
  install(FILES
    ${PROJECT_BINARY_DIR}/cmake/StratixConfig.cmake
    ${PROJECT_BINARY_DIR}/cmake/StratixConfigVersion.cmake
    ${PROJECT_BINARY_DIR}/cmake/StratixComponents.cmake
    DESTINATION ${STRATIX_CMAKE_INSTALL_DIR})

  list(REMOVE_DUPLICATES debian)
  set_property(GLOBAL PROPERTY STRATIX_DEBIAN_DEVELOPMENT_PACKAGES "${debian}")
endfunction()
