#include "app/Startup.h"

// Passes the arguments to runTabulyn with no beforeWindow hook and returns its exit code.
int main(int argc, char* argv[])
{
    return runTabulyn(argc, argv);
}
