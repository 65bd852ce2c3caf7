/*
 * Passes the command line to the host's run; falling off the end of main returns 0.
 */
#include "app/run.h"

int main(int argc, char** argv) { tomiza::host::run(argc, argv); }
