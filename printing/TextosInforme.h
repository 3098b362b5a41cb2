#pragma once

// What both timetable reports share: fixed-width record fields, the page
// and the logos, the heading of a period, a free text's lines and the page
// elements of a layout model.

#include "core/ModeloCelda.h"
#include "platform/report/Component.h"
#include "platform/report/Report.h"

#include <QString>

#include <array>
#include <cstddef>
#include <initializer_list>

struct FilaMarco;
struct TextoLibre;

// A record's text field up to its first NUL.
QString TextoCampo(const char *campo, std::size_t tamano);

// The page of modelo: custom paper of its width and height with its
// margins, in millimetres, the report's units after the call.
void PaginaDelModelo(report::Report &informe, const ModeloCelda &modelo);

// Logo n from logon.jpg of the program folder, else logon.bmp; a logo with
// neither stays empty.
void CargarLogos(const std::array<report::Image *, 4> &logos);

// The period's TEXTO; when it has none, its start and end as "hh:mm-hh:mm"
// (a start that is no time counts as 00:00).
QString TextoFila(const FilaMarco &fila);

// Line k (0 to 4) of a free text; the fifth line's last byte keeps the
// text's time frame and is not part of it.
QString LineaTexto(const TextoLibre &texto, int k);

// A text control of a report's page and the page-element code that places it.
struct ControlPagina
{
    const char *Codigo;
    report::TextComponent *Control;
};

// Each text control whose code one of the model's page elements has goes to
// that element's rectangle (left + 5, top) in the element's font and is
// enabled; logo n takes the whole rectangle of "Log" n. What the model does
// not name is left as it is.
void ColocarElementosPagina(const ModeloCelda &modelo, const FuentesModelo &fuentes,
                            std::initializer_list<ControlPagina> textos, const std::array<report::Image *, 4> &logos);
