#pragma once

#include <cstddef>

// Has memory the program frees stay with it, for its next allocations,
// instead of going back to the system at once. Memory new to a process is
// cleared by the system page by page the first time it is touched, and on
// some machines (virtual ones above all) that costs more than the work done
// in it: writing a table, reading or saving a document would pay it again
// for every buffer and every set of rows. Called once, first thing in main().
void keepFreedMemoryForReuse();

// Gives [data, data + bytes), memory not yet touched that is about to be
// written whole, its pages at once: large ones where the system can, and
// in one call rather than a page fault for every page.
void prepareForWriting(const void *data, std::size_t bytes);
