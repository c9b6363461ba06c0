/* A small program for the Hello C example specification. */
#include <stdio.h>

int main(void) {
#ifdef SHOUT
    puts("HELLO, WORLD!");
#else
    puts("Hello, world!");
#endif
    return 0;
}
