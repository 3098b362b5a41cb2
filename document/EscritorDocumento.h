#pragma once

// The timetable document in its current layout: a text header (signature,
// version letter 'U', 30 integers) followed by the core tables as whole
// records, with no gap, no length field and no checksum.

class QIODevice;

inline constexpr char FirmaArchivo[] = "ZENTOS-VU.00E";
inline constexpr int PosLetraVersion = 8;
inline constexpr int ItemsCabecera = 30;
// A grid has a row per class line of its connection (at most 99) or per
// level of a flexible one (at most 21), and its summary row.
inline constexpr int MaxFilasConex = 100;

// Writes the document in hand to destino. On the way it recounts
// NTextosLibres and clears the search-attempt bit of every piece, as a save
// does. False as soon as a write fails; destino then holds a partial file.
// A table goes in one write straight from its memory, every other record
// in writes of its own: a file should gather those, as SaveFile does.
bool EscribirDocumento(QIODevice &destino);

// The number of half-hour columns of a connection grid row in memory.
int ColumnasRejillaConex();
