/* Calls missing(), declared but not defined here, so linking fails. */
int missing(void);
int main(void) { return missing(); }
