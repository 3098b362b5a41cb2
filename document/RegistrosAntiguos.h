#pragma once

// The record layouts of the documents written before the current one,
// chosen by the document's version letter ('H' to 'U'; a letter above 'U'
// reads as the current one). Each reader takes the first records of a
// table from the stream, each into the current record, leaving zero what
// the old layout lacks, and answers false on a short read. A table whose
// letter keeps the current layout is read in one piece.

#include "core/Registros.h"

#include "platform/BinaryStream.h"

#include <span>

// Bytes each record takes in a document of that letter.
int TamNomAsgArchivo(unsigned char letra);
int TamEntidadArchivo(unsigned char letra);
int TamAsigArchivo(unsigned char letra);
int TamAsigProfArchivo(unsigned char letra);
int TamAsigDepartArchivo(unsigned char letra); // 0: the letter has none
int TamSesionArchivo(unsigned char letra);

bool TieneRejillasConex(unsigned char letra);
bool TieneConciertos(unsigned char letra);
// From this letter on the header's items 26 to 30 take their current meaning.
bool CabeceraActual(unsigned char letra);

bool LeerNomAsgs(BinaryReader &in, unsigned char letra, std::span<NomAsg> tabla);
bool LeerEntidades(BinaryReader &in, unsigned char letra, std::span<Entidad> tabla);
// Old layouts carry no activity subject index and no pattern of their own:
// the index is Ninguno and the pattern all '.'.
bool LeerAsigs(BinaryReader &in, unsigned char letra, std::span<Asig> tabla);
bool LeerAsigProfs(BinaryReader &in, unsigned char letra, std::span<AsigProf> tabla);
bool LeerAsigDeparts(BinaryReader &in, unsigned char letra, std::span<AsigDepart> tabla);
bool LeerSesiones(BinaryReader &in, unsigned char letra, std::span<Sesion> tabla);
// The oldest layout names the teacher, group and room by abbreviation; they
// are looked up in the tables already read.
bool LeerTextosLibres(BinaryReader &in, unsigned char letra, std::span<TextoLibre> tabla);
