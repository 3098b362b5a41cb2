#include "core/Comentarios.h"

#include "core/Tablas.h"

#include <algorithm>
#include <span>

char ComentarioIntercambio[TamComentarioEnt] = {};

namespace {

// 0 for a table that holds no entities with comments.
char tipoDe(const std::vector<Entidad> &tabla)
{
    if (&tabla == &Profes)
        return 'P';
    if (&tabla == &Grupos)
        return 'G';
    if (&tabla == &Aulas)
        return 'A';
    return 0;
}

// The identifier of the entity whose comment is wanted, or Ninguno when
// there is no such entity in use.
std::int32_t idDe(const std::vector<Entidad> &tabla, int indice)
{
    if (tipoDe(tabla) == 0 || indice < 0 || std::size_t(indice) >= tabla.size())
        return Ninguno;
    const std::int32_t id = tabla[std::size_t(indice)].ID;
    return id >= 0 && id < Indeterminado ? id : Ninguno;
}

// Each entity has at most one comment, so the records in use never go past
// the number of entities.
std::span<ComentarioEnt> registrosUsados()
{
    const std::size_t usados = std::size_t(std::max(0, NProfes + NGrupos + NAulas));
    return std::span(ComentariosEnt).first(std::min(usados, ComentariosEnt.size()));
}

void liberar(ComentarioEnt &c)
{
    c = ComentarioEnt{};
    c.ID = Ninguno;
}

} // namespace

bool LeerComentario(const std::vector<Entidad> &tabla, int indice)
{
    std::ranges::fill(ComentarioIntercambio, '\0');
    const std::int32_t id = idDe(tabla, indice);
    const char tipo = tipoDe(tabla);
    bool hallado = false;
    for (ComentarioEnt &c : registrosUsados()) {
        if (c.ID == Ninguno) {
            liberar(c); // whatever a free record still held goes
        } else if (id != Ninguno && c.Tipo == tipo && c.ID == id) {
            if (hallado) {
                liberar(c);
            } else {
                std::ranges::copy(c.Texto, ComentarioIntercambio);
                ComentarioIntercambio[TamComentarioEnt - 1] = '\0';
                hallado = true;
            }
        }
    }
    return hallado;
}

void GuardarComentario(const std::vector<Entidad> &tabla, int indice)
{
    const std::int32_t id = idDe(tabla, indice);
    if (ComentarioIntercambio[0] == '\0' || id == Ninguno)
        return;
    const char tipo = tipoDe(tabla);
    const auto usados = registrosUsados();
    auto destino = std::ranges::find_if(usados, [&](const ComentarioEnt &c) { return c.Tipo == tipo && c.ID == id; });
    if (destino == usados.end())
        destino = std::ranges::find(usados, Ninguno, &ComentarioEnt::ID);
    if (destino == usados.end())
        return;
    destino->ID = id;
    destino->Tipo = tipo;
    std::ranges::copy(ComentarioIntercambio, destino->Texto);
    destino->Texto[TamComentarioEnt - 1] = '\0';
}
