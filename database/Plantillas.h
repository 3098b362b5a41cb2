#pragma once

// Templates: reusable sets of subject names and of the subjects of each
// level and course, one folder each under the folder "plantillas" of the
// program folder, which also holds the base set every new template starts
// from. The name of a template is the name of its folder.

#include <QString>
#include <QStringList>

class TDataMod;

// The folder of the templates; "plantillas" and "Plantillas" are one folder.
QString CarpetaPlantillas(const QString &carpetaPrograma);

// The template folders the user can choose: folders the user can write,
// whose name does not start with '.' and fits NombrePlantilla, sorted by
// name without regard to case.
QStringList ListaPlantillas(const QString &carpetaPrograma);

// A name that can become a template folder and be kept in NombrePlantilla:
// not empty, not "." or "..", no '/' or '\', every character in
// Windows-1252 and at most 40 of them.
bool NombrePlantillaAdmisible(const QString &nombre);

// Creates the folder of template nombre (an existing one will do) and copies
// into it the base files it lacks; files already there stay. False, with
// nothing created, for a name that cannot be a template folder or a folder
// that cannot be made.
bool CrearPlantilla(const QString &carpetaPrograma, const QString &nombre);

// Points the templates database at template nombre and opens its tables.
void AbrirPlantilla(TDataMod &datos, const QString &nombre);

// The filter that shows the subjects of the course nivcur (NIVEL followed by
// CURSO); a quote inside it is doubled.
QString FiltroCurso(const QByteArray &nivcur);
