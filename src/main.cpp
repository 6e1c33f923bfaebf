#include <string_view>

#include "gtk/host_application.h"

#ifdef KAWIRA_WEBDRIVER_BUILD
// The WebDriver test build: WebKitWebDriver starts it with this one argument.
int main(int argc, char** argv) {
    const bool automation = argc == 2 && std::string_view(argv[1]) == "--kawira-webdriver";
    return kawira::runHost(automation, KAWIRA_WEBKIT_LIBRARY);
}
#else
// The program takes no command line.
int main() {
    return kawira::runHost(false, KAWIRA_WEBKIT_LIBRARY);
}
#endif
