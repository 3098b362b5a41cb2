#pragma once

// Department rows gathered from class lines: each line adds its group to the
// row of its subject, level, course, sessions and department, under its
// teacher, or starts a new inactive row. Nothing is removed.

#include <QByteArray>

#include <unordered_set>

struct ResultadoReconstruir
{
    enum class Estado {
        Hecho,
        NoCaben,      // a group list would pass its width; nothing written
        SinRegistros, // faltan new rows find no free record; nothing written
    };
    Estado estado = Estado::Hecho;
    int faltan = 0;
    // The first row whose groups would not fit.
    QByteArray asig, nivel, curso;
};

// Without seleccion the lines whose teacher belongs to departamento; with it
// the lines whose IDs it holds, whatever their teacher, filed under
// departamento. The whole walk is worked out before any record is written.
ResultadoReconstruir ReconstruirDepart(const QByteArray &departamento, const std::unordered_set<int> *seleccion);
