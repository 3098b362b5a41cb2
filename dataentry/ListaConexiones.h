#pragma once

// The list of connections of the connections page, conex.dbf: one row per
// connection the last key assignment gave members, with its colours.

#include <QByteArray>
#include <QString>

// conex.dbf refilled in connection order, ABREV "%03d". A background of
// white or more becomes the connection's default colour, a letter colour of
// white or more black, a style above 7 solid: in the header first, then in
// the row.
void ConexATabla();
// The filter of the class lines of the connection whose ABREV is abrev: by
// NCONFLEX when the connection is flexible, else by NCON.
QString FiltroConexion(const QByteArray &abrev);
// Whether the connection whose ABREV is abrev is flexible.
bool ConexionFlexible(const QByteArray &abrev);
