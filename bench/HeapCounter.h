#pragma once
// Counts every heap allocation of the benchmark binary (it replaces every
// global operator new, aligned ones included, and malloc, calloc and realloc
// outside sanitizer builds), so a benchmark can show that a loop allocates nothing.
long HeapAllocationCount();
