# The Debian package (scripts/package): everything `cmake --install` puts in place, under
# /usr. It depends on the libraries its shared objects load (dpkg-shlibdeps) and, because
# it holds the headers and the CMake and pkg-config files, on the development packages
# those files refer to (cmake/StratixDependencies.cmake). Its maintainer scripts only
# refresh the loader's cache (ldconfig): installing it registers no class; a host's
# installer calls the library's registration entry points when it wants them registered.
get_property(stratix_debian_development GLOBAL PROPERTY STRATIX_DEBIAN_DEVELOPMENT_PACKAGES)
list(JOIN stratix_debian_development ", " stratix_debian_depends)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME stratix)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "3D viewer camera, bookmark and keyframe animation components (libraries and headers)")
set(CPACK_PACKAGE_CONTACT "Stratix maintainers <stratix@localhost>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR}/package)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# A shlibs file, so that packages built against these libraries depend on this one.
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS_POLICY ">=")
# The components' libraries need each other; they are in this package.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${PROJECT_BINARY_DIR}/lib)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "${stratix_debian_depends}")
include(CPack)
