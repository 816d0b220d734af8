/*
 * Checks only that the scanner's header compiles; its single test is empty.
 */
#include <gtest/gtest.h>

#include "richtext/scanner.h"

TEST(Scanner, Placeholder) {}
