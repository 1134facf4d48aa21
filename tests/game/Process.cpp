// The process helpers of the end-to-end tests, built into this test program too.
#include "backend/Process.cpp"
