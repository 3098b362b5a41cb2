#pragma once

// The teacher, group and room a session dialog puts a free text in, as the
// user typed them under "Poner estos textos en:".

#include <QString>

#include <cstdint>
#include <optional>

struct TitularesTexto
{
    std::int32_t Prof, Grupo, Aula; // Ninguno for an owner left empty
    bool Alguno;                    // at least one owner was typed
};

// Looks the owners up, teacher, group and room in this order, each by its
// first 14 characters without blanks at either end, in Windows-1252. An
// owner that names no one, or a pattern that stands for several, is told
// to the user and gives none.
std::optional<TitularesTexto> BuscarTitularesTexto(const QString &prof, const QString &grupo, const QString &aula);
