// The benchmark program counts every allocation it makes (the replaced operator new lives in
// engine_bench.cpp), so a case can report how many its loop made.
#pragma once

long long BenchAllocations();
