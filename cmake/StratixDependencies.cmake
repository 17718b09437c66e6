# What an outside target in an installed component's link interface means to the package's
# users: how their CMake finds it (find_dependency arguments), the pkg-config module (or
# the flags) it stands for, and the Debian package that holds its development files.
# The package's CMake and pkg-config files and the Debian package's dependencies are
# written from this table (cmake/StratixInstall.cmake); a component that links a new
# outside target publicly needs its row here.

function(stratix_outside_target name)
  cmake_parse_arguments(arg "" "FIND;PKGCONFIG;LIBS;DEBIAN" "" ${ARGN})
  set_property(GLOBAL PROPERTY STRATIX_OUTSIDE_${name} TRUE)
  set_property(GLOBAL PROPERTY STRATIX_OUTSIDE_${name}_FIND "${arg_FIND}")
  set_property(GLOBAL PROPERTY STRATIX_OUTSIDE_${name}_PKGCONFIG "${arg_PKGCONFIG}")
  set_property(GLOBAL PROPERTY STRATIX_OUTSIDE_${name}_LIBS "${arg_LIBS}")
  set_property(GLOBAL PROPERTY STRATIX_OUTSIDE_${name}_DEBIAN "${arg_DEBIAN}")
endfunction()

stratix_outside_target(Threads::Threads FIND "Threads" LIBS "-pthread")
stratix_outside_target(OpenGL::GL FIND "OpenGL COMPONENTS OpenGL" PKGCONFIG gl DEBIAN libgl-dev)
stratix_outside_target(OpenGL::OpenGL FIND "OpenGL COMPONENTS OpenGL" PKGCONFIG opengl
                       DEBIAN libopengl-dev)
stratix_outside_target(OpenGL::GLU FIND "OpenGL COMPONENTS OpenGL" PKGCONFIG glu
                       DEBIAN libglu1-mesa-dev)
stratix_outside_target(OpenGL::EGL FIND "OpenGL COMPONENTS EGL" PKGCONFIG egl DEBIAN libegl-dev)
stratix_outside_target(PNG::PNG FIND "PNG" PKGCONFIG libpng DEBIAN libpng-dev)
stratix_outside_target(GDAL::GDAL FIND "GDAL CONFIG" PKGCONFIG gdal DEBIAN libgdal-dev)
stratix_outside_target(tinyobjloader::tinyobjloader FIND "tinyobjloader CONFIG"
                       PKGCONFIG tinyobjloader DEBIAN libtinyobjloader-dev)
