#include "lib/host_application.h"

int main() { return kawira::runHost(); }
