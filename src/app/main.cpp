/*
 * Passes the command line to StartUp::run, whose result becomes the process's exit status.
 */
#include "app/StartUp.h"

int main(int argc, char **argv)
{
    return StartUp::run(argc, argv);
}
