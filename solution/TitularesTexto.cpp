/*
 * Turns the three typed owner names into table indices with one loop over a local list of cases,
 * each row tying an entity table and its input to an error text and the result field to fill.
 */
#include "solution/TitularesTexto.h"

#include "shell/TextosIdioma.h"

#include "core/Idioma.h"
#include "core/Tablas.h"
#include "core/Textos.h"

#include "platform/Cp1252.h"
#include "platform/Mensaje.h"

#include <vector>

std::optional<TitularesTexto> BuscarTitularesTexto(const QString &prof, const QString &grupo, const QString &aula)
{
    struct Titular
    {
        const std::vector<Entidad> &tabla;
        const QString &escrito;
        const char *clave, *defecto;
        std::int32_t &encontrado;
    };
    // Declared before the rows, which hold references to its fields; an input left blank keeps its
    // Ninguno.
    TitularesTexto t{Ninguno, Ninguno, Ninguno, false};
    const Titular titulares[] = {
        {Profes, prof, "SProfDesc", "Profesor desconocido.", t.Prof},
        {Grupos, grupo, "SGrupDesc", "Grupo desconocido", t.Grupo},
        {Aulas, aula, "SAulaDesc", "Aula desconocida.", t.Aula},
    };
    for (const Titular &titular : titulares) {
        const QByteArray abrev = toCp1252(titular.escrito.left(14).trimmed());
        if (abrev.isEmpty())
            continue;
        t.Alguno = true;
        titular.encontrado = BuscarEntidad(titular.tabla, abrev, -1);
        // The first failure ends the search, so at most one message appears.
        if (!IndiceValido(titular.encontrado)) {
            Mensaje(TextoTraducido(titular.clave, titular.defecto), TituloAtencion, MB_OK | MB_ICONSTOP);
            return std::nullopt;
        }
    }
    return t;
}
