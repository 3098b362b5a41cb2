/*
 * Fills fixed-size cp1252 fields with texts looked up by key, each with a Spanish default, and
 * gives the path of the language file. Captions and day names load together, the printed terms on
 * their own.
 */
#include "shell/TextosIdioma.h"

#include "shell/Config.h"

#include "core/Ajustes.h"
#include "core/Idioma.h"
#include "core/Programa.h"

#include "platform/Cp1252.h"
#include "platform/Paths.h"

char TituloAtencion[50] = "Atenci\xF3n";
char TituloAdvertencia[50] = "Advertencia";
char TituloInformacion[50] = "Informaci\xF3n";

namespace {

// Taking the array by reference keeps its size N known when setField receives it; a plain pointer
// would lose it.
template <std::size_t N>
void cargar(char (&campo)[N], const char *clave, const char *defecto)
{
    // Lives until setField is done, so a result pointing into it is still valid.
    char buf[TamTextoIdioma];
    setField(campo, TextoIdioma(clave, defecto, buf));
}

} // namespace

QString RutaArchivoIdioma()
{
    return nativePath(CarpetaPrograma + u'/' + fieldText(NombreIdioma) + QStringLiteral(".IDI"));
}

void CargarTextosIdioma()
{
    cargar(TituloAtencion, "SAtencion", "Atenci\xF3n");
    cargar(TituloAdvertencia, "SAdvertencia", "Advertencia");
    cargar(TituloInformacion, "SInformacion", "Informaci\xF3n");

    // Index 0 is Monday and index 6 Sunday.
    cargar(NombresDias[0], "SLunes", "Lunes");
    cargar(NombresDias[1], "SMartes", "Martes");
    cargar(NombresDias[2], "SMiercoles", "Miercoles");
    cargar(NombresDias[3], "SJueves", "Jueves");
    cargar(NombresDias[4], "SViernes", "Viernes");
    cargar(NombresDias[5], "SSabado", "Sabado");
    cargar(NombresDias[6], "SDomingo", "Domingo");
}

void CargarTerminosIdioma()
{
    cargar(TerminoHorario, "SHorario", "Horario");
    cargar(TerminoProfe, "SProfe", "Profesor");
    cargar(TerminoGrupo, "SGrupo", "Grupo");
    cargar(TerminoAula, "SAula", "Aula");
}
