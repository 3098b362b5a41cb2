#pragma once

// The pieces of a ring lie at consecutive session indexes, each linked to
// the one below it and the lowest linked back to the top.

// The index just below the ring that holds piece n, so that a walk from the
// top reaches every ring once; -1 when no ring lies below. A negative n is
// returned unchanged.
int AnilloAnterior(int n);
