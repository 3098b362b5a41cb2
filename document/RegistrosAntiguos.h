#pragma once

// The record layouts of the documents written before the current one,
// chosen by the document's version letter ('H' to 'U'; a letter above 'U'
// reads as the current one). Each reader takes one record from the stream
// into the current record, leaving zero what the old layout lacks, and
// answers false on a short read.

#include "core/Registros.h"

#include "platform/BinaryStream.h"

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

bool LeerNomAsg(BinaryReader &in, unsigned char letra, NomAsg &r);
bool LeerEntidad(BinaryReader &in, unsigned char letra, Entidad &r);
// Old layouts carry no activity subject index and no pattern of their own:
// the index is Ninguno and the pattern all '.'.
bool LeerAsig(BinaryReader &in, unsigned char letra, Asig &r);
bool LeerAsigProf(BinaryReader &in, unsigned char letra, AsigProf &r);
bool LeerAsigDepart(BinaryReader &in, unsigned char letra, AsigDepart &r);
bool LeerSesion(BinaryReader &in, unsigned char letra, Sesion &r);
// The oldest layout names the teacher, group and room by abbreviation; they
// are looked up in the tables already read.
bool LeerTextoLibre(BinaryReader &in, unsigned char letra, TextoLibre &r);
