#ifndef CSERVICEHOST_H
#define CSERVICEHOST_H

#include <QString>

// Where the program's web services are reached: the local image host's
// address unless an environment variable names another.
class CServiceHost
{
public:
    // "host" or "host:port": the variable's value without surrounding blanks,
    // or the built-in address when it is unset or blank.
    static QString address(const char *variable);
};

#endif // CSERVICEHOST_H
