/*
 * Moves a cell model between its stored form, in model pixels and text codes, and the designer's
 * state, in zoomed pixels and button numbers. CargarModeloCelda and GuardarModeloCelda are the two
 * directions and both scale by e.Zoom, so the state has to be stored before the zoom changes and
 * loaded again afterwards. CambiarZoom and CambiarModelo are built on that pair, while
 * ValoresPorDefecto only loads and so drops edits not yet stored. FuentesModelos is indexed by
 * view and model in step with ModelosCelda.
 */
#include "solution/ConfCelda.h"

#include "core/Estructura.h"
#include "platform/Cp1252.h"
#include "solution/RejillaHorario.h"

#include <algorithm>
#include <cstdint>
#include <limits>

// BotonDeNumero finds an entry by position and NumeroDeCodigo returns its Numero field, so the two
// must agree: BGrupo, number 12, has to stay at index 11. A new element goes at the end, with
// NumBotonesElemento raised.
const std::array<BotonElemento, NumBotonesElemento> BotonesElemento = {{
    {u"BPreferencias", u"Preferencias", 1, ElementoCelda::Pref, u"PREF"},
    {u"BAbrevAsig", u"Asignatura (Abrev)", 2, ElementoCelda::As4, u"ASIG"},
    {u"BAbrevLargaAsig", u"Asignatura (Abrev. larga)", 3, ElementoCelda::As8, u"ASIGNAT"},
    {u"BNombreAsig", u"Asignatura (nombre)", 4, ElementoCelda::As40, u"ASIGNATURA"},
    {u"BAbrevProf", u"Profesor (Abrev)", 5, ElementoCelda::Pr4, u"PROF"},
    {u"BNombreProf", u"Profesor (Nombre)", 6, ElementoCelda::Pr40, u"NOMBRE PROFESOR"},
    {u"BDepartamento", u"Departamento", 7, ElementoCelda::Dep, u"DEPARTAMENTO"},
    {u"BGrupoInterno", u"Grupo (Nombre interno)", 8, ElementoCelda::Gr, u"GRUPO"},
    {u"BTurno", u"Turno", 9, ElementoCelda::Tur, u"TUR"},
    {u"BNivel", u"Nivel", 10, ElementoCelda::Niv, u"NIV"},
    {u"BCurso", u"Curso", 11, ElementoCelda::Cur, u"CUR"},
    {u"BGrupo", u"Grupo", 12, ElementoCelda::Gru, u"GRU"},
    {u"BAbrevAula", u"Aula (Abrev)", 13, ElementoCelda::Au4, u"AULA"},
    {u"BNombreAula", u"Aula (Nombre)", 14, ElementoCelda::Au40, u"NOMBRE AULA"},
    {u"BEdificio", u"Edificio", 15, ElementoCelda::Edif, u"EDIFICIO"},
    {u"BConexion", u"Conexi\u00f3n", 16, ElementoCelda::Con, u"CONEXION"},
    {u"BHoraInicio", u"Hora de inicio", 17, ElementoCelda::Hora, u"HORA DE INICIO"},
    {u"BDuracion", u"Duraci\u00f3n de la sesi\u00f3n", 18, ElementoCelda::Dura, u"DURACION DE LA SESION"},
    {u"BNumAlum", u"N\u00famero de alumnos", 19, ElementoCelda::NAI, u"NUMERO DE ALUMNOS"},
    {u"BDescripGrup", u"Descripci\u00f3n del grupo", 20, ElementoCelda::DG, u"DESCRIPCI\u00d3N DEL GRUPO"},
    {u"BHora", u"Hora", 21, ElementoCelda::HorD, u"HORA"},
}};

const BotonElemento *BotonDeNumero(int numero)
{
    if (numero < 1 || numero > NumBotonesElemento)
        return nullptr;
    return &BotonesElemento[numero - 1];
}

int NumeroDeCodigo(QByteArrayView codigo)
{
    const ElementoCelda elemento = ElementoDeCodigo(codigo);
    // NoUsado has no button in the table, so it falls through to 0, as does any other element
    // without one.
    for (const BotonElemento &boton : BotonesElemento)
        if (boton.Elemento == elemento)
            return boton.Numero;
    return 0;
}

int LimitarLineas(int lineas)
{
    return std::clamp(lineas, MinLineasCelda, MaxLineasCelda);
}

int LimitarHora(int hora, int numHoras)
{
    // A spin box whose maximum lies below its minimum allows the minimum only.
    return std::clamp(hora, 1, std::max(1, numHoras));
}

namespace {

// Settings files may hold any number; beyond an int the result saturates.
int saturado(double valor)
{
    // Both limits are exact in a double. The clamp must come before the cast, because converting a
    // double beyond the range of int is undefined behaviour.
    constexpr double menor = std::numeric_limits<std::int32_t>::min();
    constexpr double mayor = std::numeric_limits<std::int32_t>::max();
    return static_cast<int>(std::clamp(valor, menor, mayor));
}

int porZoom(std::int64_t valor, float zoom)
{
    return saturado(static_cast<double>(valor) * zoom);
}

int entreZoom(std::int64_t valor, float zoom)
{
    // The cast cuts the fraction, so an odd size edited at zoom 2 loses a pixel: 151 is stored as
    // 75 and comes back as 150.
    return saturado(static_cast<double>(valor) / zoom);
}

int tamanoBanda(std::int32_t tamano, int defecto)
{
    return tamano < TamanoBandaMinimo ? defecto : tamano;
}

// A rectangle whose right or bottom edge lies before its left or top one
// is shown without width or height.
std::int64_t extension(std::int32_t desde, std::int32_t hasta)
{
    // The subtraction runs in 64 bits, since two extreme 32-bit edges could overflow. Edges 40 and
    // 30 give 0, not -10.
    return std::max<std::int64_t>(0, std::int64_t{hasta} - desde);
}

FuentesModelo &fuentesDe(ModeloCelda &modelo)
{
    // FuentesModelos itself is not const.
    return const_cast<FuentesModelo &>(*FuentesDe(modelo));
}

} // namespace

void CargarModeloCelda(EstadoConfCelda &e, const ModeloCelda &m, const FuentesModelo &fuentes, int numHoras)
{
    e.SpinNLin = LimitarLineas(m.NumLineas);
    e.SpinDesde = LimitarHora(m.HoraDesde, numHoras);
    e.SpinHasta = LimitarHora(m.HoraHasta, numHoras);
    e.CBColor = (m.Color & ColorEnPantalla) != 0;
    e.CBRepEnCadaCelda = m.EscribirTodas != 0;
    e.CBOcultarColumnaHoras = m.OcultarHoras != 0;
    e.CBAcumularGrupos = m.AcumularGrupos != 0;
    e.CBLineas = m.DibujarLineas != 0;
    e.CBComentarios = m.AnadirComentarios != 0;
    e.CBListaProf = m.AnadirLista != 0;
    e.CBUnoSolo = m.UnoPorHoja != 0;
    e.CBBorrador = m.Borrador != 0;
    // The default is chosen in model pixels, before scaling: a stored width of 8 becomes 150,
    // which at zoom 2 shows as 300.
    e.AnchoBanda = porZoom(tamanoBanda(m.AnchoCelda, AnchoBandaDefecto), e.Zoom);
    e.AltoBanda = porZoom(tamanoBanda(m.AltoCelda, AltoBandaDefecto), e.Zoom);
    e.FuenteTextos = fuentes[FuenteOtrosTextos];
    for (int i = 0; i < NumElementosCelda; ++i) {
        SlotElemento &slot = e.Slots[i];
        const Rectangulo &r = m.RectCelda[i];
        // The length is passed explicitly, so a code that fills its field needs no terminator.
        slot.Numero = NumeroDeCodigo(QByteArrayView(m.ElementoCelda[i], sizeof m.ElementoCelda[i]));
        // An unknown code hides the slot, and the next GuardarModeloCelda then writes "." over it.
        slot.Visible = slot.Numero != 0;
        slot.Fuente = fuentes[i];
        slot.Izquierda = porZoom(r.Izquierda, e.Zoom);
        slot.Arriba = porZoom(r.Arriba, e.Zoom);
        slot.Ancho = porZoom(extension(r.Izquierda, r.Derecha), e.Zoom);
        slot.Alto = porZoom(extension(r.Arriba, r.Abajo), e.Zoom);
    }
}

void GuardarModeloCelda(const EstadoConfCelda &e, ModeloCelda &m, FuentesModelo &fuentes)
{
    m.NumLineas = e.SpinNLin;
    m.AltoCelda = entreZoom(e.AltoBanda, e.Zoom);
    m.AnchoCelda = entreZoom(e.AnchoBanda, e.Zoom);
    m.HoraDesde = e.SpinDesde;
    m.HoraHasta = e.SpinHasta;
    m.DibujarLineas = e.CBLineas;
    m.Borrador = e.CBBorrador;
    // Printing in colour belongs to the print selection.
    m.Color = (m.Color & ColorAlImprimir) | (e.CBColor ? ColorEnPantalla : 0);
    m.AnadirLista = e.CBListaProf;
    m.AnadirComentarios = e.CBComentarios;
    m.UnoPorHoja = e.CBUnoSolo;
    m.AcumularGrupos = e.CBAcumularGrupos;
    m.EscribirTodas = e.CBRepEnCadaCelda;
    m.OcultarHoras = e.CBOcultarColumnaHoras;
    fuentes[FuenteOtrosTextos] = e.FuenteTextos;
    for (int i = 0; i < NumElementosCelda; ++i) {
        const SlotElemento &slot = e.Slots[i];
        const BotonElemento *boton = BotonDeNumero(slot.Numero);
        // A slot that is hidden or has no button is stored as unused. Its rectangle in the model
        // keeps the old values, and its font falls back to the one for other texts.
        if (!slot.Visible || !boton) {
            setField(m.ElementoCelda[i], ".");
            fuentes[i] = e.FuenteTextos;
            continue;
        }
        setField(m.ElementoCelda[i], CodigoDeElemento(boton->Elemento));
        // The right and bottom edges are summed in screen pixels and divided once. At zoom 2, left
        // 3 and width 3 give edges 1 and 3, where dividing the width by itself would give 1 and 2.
        // The sum is 64-bit so that it cannot overflow.
        m.RectCelda[i] = {entreZoom(slot.Izquierda, e.Zoom), entreZoom(slot.Arriba, e.Zoom),
                          entreZoom(std::int64_t{slot.Izquierda} + slot.Ancho, e.Zoom),
                          entreZoom(std::int64_t{slot.Arriba} + slot.Alto, e.Zoom)};
        fuentes[i] = slot.Fuente;
    }
}

void ValoresPorDefecto(EstadoConfCelda &e, int vista, int modelo)
{
    ModeloCeldaDefecto(vista, modelo, ParteCelda);
    // The zoom has to be reset before the load, which scales by it.
    e.Zoom = 1;
    CargarModeloCelda(e, ModelosCelda[vista - 1][modelo], FuentesModelos[vista - 1][modelo], NumHoras);
}

void CambiarZoom(EstadoConfCelda &e, ModeloCelda &editado)
{
    FuentesModelo &fuentes = fuentesDe(editado);
    // Storing divides by the old zoom and loading multiplies by the new one, so the switch must
    // stand between them. A left edge of 7 at zoom 2 is stored as 3 and shows as 3 at zoom 1.
    GuardarModeloCelda(e, editado, fuentes);
    e.Zoom = e.Zoom == 1 ? 2 : 1;
    CargarModeloCelda(e, editado, fuentes, NumHoras);
}

ModeloCelda &CambiarModelo(EstadoConfCelda &e, ModeloCelda &editado, int vista, int indice)
{
    // Stored first, so that edits are kept even when indice names the model already being edited,
    // which is then reloaded from what was just written. The caller must pass the returned
    // reference as editado next time, or later edits would go into the previous model.
    GuardarModeloCelda(e, editado, fuentesDe(editado));
    ModeloActual[vista - 1] = indice;
    ModeloCelda &nuevo = ModelosCelda[vista - 1][indice];
    CargarModeloCelda(e, nuevo, FuentesModelos[vista - 1][indice], NumHoras);
    return nuevo;
}
