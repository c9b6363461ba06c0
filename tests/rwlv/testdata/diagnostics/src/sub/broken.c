/*
 * Source holding the warnings, notes and error that the compiler logs list.
 */
#include <stdio.h>

static int twice(int x) { return 2 * x; }

int main(void) {
    int unused;
    char *p = 5;
    printf("%d\n", twice("two"));
    return undeclared;
}
