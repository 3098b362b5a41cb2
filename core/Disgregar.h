#pragma once

// Splitting a session into pieces of one unit that are placed on their own.

// The ring of piece `pieza` becomes single pieces, each a ring of its own.
// A piece of an ordinary connection splits every piece of that connection,
// each column of the grid keeping its pieces together, and the cell of each
// of its pieces, in its flexible connection's grid when it has one, takes
// the new numbers. A piece of a flexible connection alone is left as it is;
// nothing for an index outside the sessions. Sets Modificado.
void DisgregarSesion(int pieza);
// The same as the session editor splits: in a connection every piece's cell
// of the connection's own grid, fillers' too, takes only the piece's new
// number and count, keeping its column offset.
void DisgregarSesionEditor(int pieza);
