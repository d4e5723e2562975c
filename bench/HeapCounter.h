#pragma once
// Counts every heap allocation of the benchmark binary (it replaces the
// global operator new), so a benchmark can show that a loop allocates nothing.
long HeapAllocationCount();
