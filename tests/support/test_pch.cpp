// The program that compiles the GoogleTest header once for every test
// program; it runs nothing itself.
#include <gtest/gtest.h>

int main() { return 0; }
