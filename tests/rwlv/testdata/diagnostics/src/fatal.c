/*
 * Includes a missing header, so compiling it stops with a fatal error.
 */
#include "nohdr.h"
int main(void) { return 0; }
