#ifndef CCOMMANDLINEOPTIONS_H
#define CCOMMANDLINEOPTIONS_H

// The two start-up flags. Flags are only ever set; each argument is compared
// whole and case-sensitively, and sets at most one flag.
class CCommandLineOptions
{
public:
    CCommandLineOptions() = default;

    void ParseArgument(const char *argument);

    bool capture = false;
    bool delay = false;
};

#endif // CCOMMANDLINEOPTIONS_H
