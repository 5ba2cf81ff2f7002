// Kettlefern on the desktop (app/Program.cpp does the work).
#include "app/Program.h"

int main(int argc, char** argv) { return runProgram(argc, argv); }
