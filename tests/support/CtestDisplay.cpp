// When ctest hands an x11 test one of several X displays (a resource group
// of tools/test.sh), the test must talk to that display before anything
// opens one, and keep its files apart from a test running on another
// display at the same time. A static constructor runs before main.

#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace ctest_display {

// "id:d99,slots:1" gives "99".
std::string DisplayNumber(const char* allocation)
{
    const char* id = std::strstr(allocation, "id:d");
    if (!id) return {};
    std::string number;
    for (const char* c = id + 4; *c >= '0' && *c <= '9'; ++c) number += *c;
    return number;
}

void UseAllocatedDisplay()
{
    const char* allocation = std::getenv("CTEST_RESOURCE_GROUP_0_DISPLAYS");
    if (!allocation) return;
    const std::string number = DisplayNumber(allocation);
    if (number.empty()) return;
    setenv("DISPLAY", (":" + number).c_str(), 1);
    const char* home = std::getenv("HOME");
    if (!home) return;
    const std::string displayHome = std::string(home) + "/display-" + number;
    mkdir(home, 0700);
    mkdir(displayHome.c_str(), 0700);
    mkdir((displayHome + "/Documents").c_str(), 0700);
    mkdir((displayHome + "/run").c_str(), 0700);
    setenv("HOME", displayHome.c_str(), 1);
    setenv("XDG_DOCUMENTS_DIR", (displayHome + "/Documents").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", (displayHome + "/run").c_str(), 1);
}

const bool kDisplayChosen = (UseAllocatedDisplay(), true);

}  // namespace ctest_display
