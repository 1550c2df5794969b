#include "ccommandlineoptions.h"

#include <cstring>

void CCommandLineOptions::ParseArgument(const char *argument)
{
    if (!argument)
        return;
    if (std::strcmp(argument, "-c") == 0 || std::strcmp(argument, "-capture") == 0)
        capture = true;
    else if (std::strcmp(argument, "-delay") == 0 || std::strcmp(argument, "-d") == 0)
        delay = true;
}
