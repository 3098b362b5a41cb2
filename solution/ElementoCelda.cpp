/*
 * Translates between the codes stored in a cell model and ElementoCelda by scanning one table, in
 * either direction. A value without a row, NoUsado, comes out as an empty code.
 */
#include "solution/ElementoCelda.h"

#include <QByteArray>

#include <array>
#include <utility>

namespace {

constexpr std::array<std::pair<const char *, ElementoCelda>, 21> Codigos = {{
    {"Pref", ElementoCelda::Pref}, {"Hora", ElementoCelda::Hora}, {"Dura", ElementoCelda::Dura},
    {"As4", ElementoCelda::As4},   {"As8", ElementoCelda::As8},   {"As40", ElementoCelda::As40},
    {"Pr4", ElementoCelda::Pr4},   {"Pr40", ElementoCelda::Pr40}, {"Dep", ElementoCelda::Dep},
    {"Gr", ElementoCelda::Gr},     {"Tur", ElementoCelda::Tur},   {"Niv", ElementoCelda::Niv},
    {"Cur", ElementoCelda::Cur},   {"Gru", ElementoCelda::Gru},   {"Au4", ElementoCelda::Au4},
    {"Au40", ElementoCelda::Au40}, {"Edif", ElementoCelda::Edif}, {"Con", ElementoCelda::Con},
    {"NAI", ElementoCelda::NAI},   {"DG", ElementoCelda::DG},     {"HorD", ElementoCelda::HorD},
}};

} // namespace

ElementoCelda ElementoDeCodigo(QByteArrayView codigo)
{
    // A code held in a fixed-size field is padded with zeros: "Gr" followed by three of them has
    // to compare as two characters.
    const qsizetype fin = codigo.indexOf('\0');
    if (fin >= 0)
        codigo = codigo.first(fin);
    // Checked after the cut, so a field holding "." and zeros counts as unused.
    if (codigo.size() < 2)
        return ElementoCelda::NoUsado;
    for (const auto &[texto, elemento] : Codigos)
        if (codigo.compare(QByteArrayView(texto), Qt::CaseInsensitive) == 0)
            return elemento;
    return ElementoCelda::NoUsado;
}

const char *CodigoDeElemento(ElementoCelda e)
{
    // The pointer returned is to a literal, so callers never free it.
    for (const auto &[texto, elemento] : Codigos)
        if (elemento == e)
            return texto;
    return "";
}

bool SoloPrimeraLinea(ElementoCelda e)
{
    return e == ElementoCelda::Pref || e == ElementoCelda::Hora || e == ElementoCelda::Dura
           || e == ElementoCelda::HorD;
}
