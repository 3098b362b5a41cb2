#pragma once

// Splitting a session into pieces of one unit that are placed on their own.

// The ring of piece `pieza` becomes single pieces, each a ring of its own.
// A piece of an ordinary connection splits every piece of that connection,
// each column of the grid keeping its pieces together, and its cell takes
// its new numbers. A piece of a flexible connection alone is left as it is;
// nothing for an index outside the sessions. Sets Modificado.
void DisgregarSesion(int pieza);
