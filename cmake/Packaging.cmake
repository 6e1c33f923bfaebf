# The two Debian packages, built by CPack's DEB generator from the install
# rules of the build (`make package` configures a release build for them):
#   kawira-arsana   the window program (component arsana)
#   kawira-service  the library service as a system service (component service)
# CPack rather than debhelper: the packages come from the same CMake build and
# its one version (project() above) with no debian/ tree repeating it, and
# dpkg-shlibdeps still computes the library dependencies from the binaries.

set(KAWIRA_PACKAGE_MAINTAINER "kawira <pustaka@kawira.id>" CACHE STRING "Maintainer field of the Debian packages")
set(KAWIRA_PACKAGE_DIR ${CMAKE_BINARY_DIR}/packages CACHE PATH "Folder the Debian packages are written to")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kawira)
set(CPACK_PACKAGE_VENDOR kawira)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_OUTPUT_FILE_PREFIX ${KAWIRA_PACKAGE_DIR})
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_STRIP_FILES ON)
set(CPACK_COMPONENTS_ALL arsana service)
set(CPACK_DEB_COMPONENT_INSTALL ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${KAWIRA_PACKAGE_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://kawira.id/")
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)

set(CPACK_DEBIAN_ARSANA_PACKAGE_NAME kawira-arsana)
set(CPACK_DEBIAN_ARSANA_PACKAGE_SECTION education)
# WebKitGTK is opened at run time (src/gtk/webkit_api.cpp), so dpkg-shlibdeps
# cannot see it in the program's needed libraries: it is named here.
set(CPACK_DEBIAN_ARSANA_PACKAGE_DEPENDS "libwebkit2gtk-4.1-0")
# Only one PC of the school serves the library; the counters reach it over the network.
set(CPACK_DEBIAN_ARSANA_PACKAGE_SUGGESTS "kawira-service")
set(CPACK_COMPONENT_ARSANA_DESCRIPTION "school library circulation workstation
Kawira Arsana is the circulation desk of a school library in one window:
operators scan member cards and book labels, lend with F10 and take books
back with one scan, and keep the catalogue, spine labels, members, borrow
requests, reports and loan rules. It talks to a Kawira library service
(package kawira-service) over HTTPS.")

set(CPACK_DEBIAN_SERVICE_PACKAGE_NAME kawira-service)
set(CPACK_DEBIAN_SERVICE_PACKAGE_SECTION net)
# The maintainer scripts create the service's user with adduser.
set(CPACK_DEBIAN_SERVICE_PACKAGE_DEPENDS "adduser")
# libpq comes in through dpkg-shlibdeps; the server is needed only where many schools share one.
set(CPACK_DEBIAN_SERVICE_PACKAGE_SUGGESTS "postgresql (>= 15)")
set(CPACK_DEBIAN_SERVICE_PACKAGE_CONTROL_EXTRA
    ${PROJECT_SOURCE_DIR}/packaging/kawira-service/conffiles
    ${PROJECT_SOURCE_DIR}/packaging/kawira-service/postinst
    ${PROJECT_SOURCE_DIR}/packaging/kawira-service/prerm
    ${PROJECT_SOURCE_DIR}/packaging/kawira-service/postrm)
set(CPACK_COMPONENT_SERVICE_DESCRIPTION "library service for Kawira Arsana workstations
The school library's records (titles and copies, members, loans, borrow
requests, loan rules) in one SQLite database, served over HTTP or HTTPS with
JSON to the Kawira Arsana workstations. Installed as a system service under
its own user, with its database in /var/lib/kawira-service, its settings in
/etc/kawira-service and a daily backup timer keeping the last 14 copies.")

# Each package's copyright and changelog, as Debian puts them in /usr/share/doc.
string(TIMESTAMP KAWIRA_PACKAGE_DATE "%a, %d %b %Y 00:00:00 +0000" UTC)
foreach(component IN ITEMS arsana service)
    set(package kawira-${component})
    configure_file(${PROJECT_SOURCE_DIR}/packaging/changelog.in ${CMAKE_BINARY_DIR}/packaging/${package}/changelog
                   @ONLY)
    kawira_install_gzipped(${CMAKE_BINARY_DIR}/packaging/${package}/changelog ${CMAKE_INSTALL_DATADIR}/doc/${package}
                           ${component})
    install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${package}
            COMPONENT ${component})
endforeach()

include(CPack)
