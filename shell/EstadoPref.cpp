/*
 * Keeps the preference rows of a class line, group, teacher or room: the text of its conditions,
 * the pattern of marks set by hand, and the cells that come out of both. ActualizarPref loads the
 * records into an EstadoPref, MostrarFila then works out the cells, and MostrarRecuento comes
 * after it because it counts from CuadCombinado. Edits reach the record through GuardarCelda for a
 * cell and GuardarCondiciones for a text. TipoActivo holds the owner that copy, cut, paste and the
 * assistant act on. Groups, teachers and rooms are looked up again by the abbreviation on show,
 * not through a kept pointer.
 */
#include "shell/EstadoPref.h"

#include "core/Duraciones.h"
#include "core/Idioma.h"
#include "core/Medidas.h"
#include "core/Tablas.h"
#include "core/Textos.h"

#include "platform/Cp1252.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace {

// The position of each letter is the PropietarioPref value it stands for, so the order here must
// follow that enumeration.
constexpr std::string_view TiposPropietario = "sgpa";
// The order is the one the space key steps through; '.' comes first because it is the cell without
// a mark, where an unknown code also lands.
constexpr std::string_view CicloCodigos = ".pxzado";
constexpr std::string_view CicloCodigosAula = ".pxzado123456789";
// The two halves of each day's name, Monday first.
constexpr std::string_view CabecerasColumnas = "LuMaXiJuViSaDo";

// Two half-period cells for each period: 5 days of 8 periods use 80 cells. Patterns have the fixed
// size TamCuad, and only this first part of them belongs to the week in use.
int celdasSemana()
{
    return NumDias * NumHoras * 2;
}

std::string_view codigosRejilla(PropietarioPref propietario)
{
    return propietario == PrefAula ? CicloCodigosAula : CicloCodigos;
}

// Null for a class line, which is not an Entidad; a caller must test for that or have ruled the
// class line out.
std::vector<Entidad> *tablaDe(PropietarioPref propietario)
{
    switch (propietario) {
    case PrefGrup:
        return &Grupos;
    case PrefProf:
        return &Profes;
    case PrefAula:
        return &Aulas;
    default:
        return nullptr;
    }
}

// The record an abbreviation names, when it names one outright.
Entidad *entidadPorAbrev(PropietarioPref propietario, QByteArrayView abrev)
{
    std::vector<Entidad> *tabla = tablaDe(propietario);
    if (!tabla)
        return nullptr;
    const int i = BuscarEntidad(*tabla, abrev, -1);
    // The pointer goes into the table's own vector, so it must not be kept across a change in the
    // table's size.
    return IndiceValido(i) && std::size_t(i) < tabla->size() ? &(*tabla)[std::size_t(i)] : nullptr;
}

Entidad *entidadMostrada(const EstadoPref &estado, PropietarioPref propietario)
{
    return entidadPorAbrev(propietario, QByteArrayView(estado.Abrev[propietario]));
}

// A negative AsigMostrada means that no class line is on show.
Asig *asigMostrada(const EstadoPref &estado)
{
    return estado.AsigMostrada >= 0 ? ObtenerAsig(estado.AsigMostrada) : nullptr;
}

// The text is rebuilt from the record's codes, so it appears in the spelling PrefATexto gives
// them.
void mostrarPropietario(EstadoPref &estado, PropietarioPref propietario, const Entidad &e)
{
    setField(estado.Abrev[propietario], QByteArrayView(e.ABREV));
    char texto[TamTextoPref];
    PrefATexto(e.Pref, texto);
    setField(estado.Texto[propietario], QByteArrayView(texto));
    std::copy_n(e.Cuad, TamCuad, estado.Patron[propietario]);
}

// The owner's own pattern into its record, over the week's cells.
void escribirPatron(const EstadoPref &estado, PropietarioPref propietario)
{
    char *cuad = nullptr;
    if (propietario == PrefAsig) {
        if (Asig *a = asigMostrada(estado))
            cuad = a->Cuad;
    } else if (Entidad *e = entidadMostrada(estado, propietario)) {
        cuad = e->Cuad;
    }
    // An owner without a record leaves cuad null and nothing is written. Cells of the record
    // beyond the week in use keep what they had.
    if (cuad)
        std::copy_n(estado.Patron[propietario], celdasSemana(), cuad);
}

// Alternation is a condition of class lines only.
void quitarAlternancia(char (&texto)[TamTextoCondiciones])
{
    const std::size_t n = std::char_traits<char>::length(texto);
    // Dashes keep the length, so n stays right: "Alt", in either case, becomes "---". The test
    // adds 3 to i instead of subtracting it from n, which would wrap round for a text under three
    // characters.
    for (std::size_t i = 0; i + 3 <= n; ++i) {
        if ((texto[i] | 0x20) == 'a' && (texto[i + 1] | 0x20) == 'l' && (texto[i + 2] | 0x20) == 't') {
            std::memset(texto + i, '-', 3);
            i += 2;
        }
    }
}

// A room's capacity is drawn into its pattern, not written as a condition:
// an item of kind '1' to '9' loses its kind, its '(' and the day before it,
// which leaves nothing the parser reads. A day before the text's start is
// no character of the text.
void quitarCapacidades(char (&texto)[TamTextoCondiciones])
{
    const int n = int(std::char_traits<char>::length(texto));
    for (int i = 1; i < n; ++i) {
        if (texto[i] != '(' || texto[i - 1] < '1' || texto[i - 1] > '9')
            continue;
        // In "L3(20" the '(' at position 2 blanks positions 0 to 2 and leaves "20" after three
        // spaces.
        texto[i] = ' ';
        texto[i - 1] = ' ';
        if (i >= 2)
            texto[i - 2] = ' ';
    }
}

} // namespace

char TipoPropietario(PropietarioPref propietario)
{
    return TiposPropietario[std::size_t(propietario)];
}

// 'p' gives 2. Zero, which TipoActivo holds when no owner is active, gives -1, and the commands
// take that as nothing to do.
int PropietarioDeTipo(char tipo)
{
    const std::size_t i = tipo ? TiposPropietario.find(tipo) : std::string_view::npos;
    return i == std::string_view::npos ? -1 : int(i);
}

// A teacher or room called "*" counts as nobody to show, while a group with that abbreviation is
// shown.
bool PropietarioMostrado(const EstadoPref &estado, PropietarioPref propietario)
{
    const QByteArrayView abrev(estado.Abrev[propietario]);
    if (abrev.isEmpty())
        return false;
    return !((propietario == PrefProf || propietario == PrefAula) && abrev == "*");
}

// False only for the teacher or room "*"; an index without a record gives true and an empty row.
// The state is cleared before anything is looked up, so nothing of the previous owner stays
// behind. The cells are left to MostrarFila.
bool ActualizarPref(EstadoPref &estado, PaginaPref pagina, int indice, int aulaAlternativa)
{
    estado.TipoActivo = 0;
    estado.AsigMostrada = -1;
    for (int p = 0; p < NumPropietariosPref; ++p) {
        std::fill(std::begin(estado.Abrev[p]), std::end(estado.Abrev[p]), '\0');
        std::fill(std::begin(estado.Texto[p]), std::end(estado.Texto[p]), '\0');
        std::fill(std::begin(estado.Patron[p]), std::end(estado.Patron[p]), '.');
    }

    if (pagina == PaginaPref::Asig) {
        const Asig *a = ObtenerAsig(indice);
        if (!a)
            return true;
        estado.AsigMostrada = indice;
        setField(estado.Abrev[PrefAsig], QByteArrayView(a->ASIG));
        char texto[TamTextoPref];
        PrefATexto(a->Pref, texto);
        setField(estado.Texto[PrefAsig], QByteArrayView(texto));
        std::copy_n(a->Cuad, celdasSemana(), estado.Patron[PrefAsig]);
        // The alternative counts only with AulasAlter on, and is held to 0 to 4: 7 reads column 4
        // and -1 reads column 0.
        const int columnaAula = AulasAlter ? std::clamp(aulaAlternativa, 0, 4) : 0;
        const struct
        {
            PropietarioPref propietario;
            const char *abrev;
        } duenos[] = {{PrefGrup, a->GRUP}, {PrefProf, a->PROF}, {PrefAula, a->AULA[columnaAula]}};
        for (const auto &d : duenos) {
            // The plain pointer has lost the field's size, so the search for its end stops at 11
            // characters. An abbreviation missing from its table leaves that owner blank.
            if (const Entidad *e = entidadPorAbrev(d.propietario, QByteArrayView(d.abrev, qstrnlen(d.abrev, 11))))
                mostrarPropietario(estado, d.propietario, *e);
        }
        return true;
    }

    const PropietarioPref propietario = pagina == PaginaPref::Prof   ? PrefProf
                                        : pagina == PaginaPref::Grup ? PrefGrup
                                                                     : PrefAula;
    // The class line's page has returned above, so tablaDe cannot give null here.
    const std::vector<Entidad> &tabla = *tablaDe(propietario);
    if (indice < 0 || std::size_t(indice) >= tabla.size())
        return true;
    const Entidad &e = tabla[std::size_t(indice)];
    if (propietario != PrefGrup && QByteArrayView(e.ABREV) == "*")
        return false;
    mostrarPropietario(estado, propietario, e);
    return true;
}

// Must run after an edit has been stored in the record: CalcularCuadAsig is given only the line's
// index and cannot see a change that is still just in estado.
void MostrarFila(EstadoPref &estado)
{
    // A class line's cells show CuadCombinado, so its own Mostrado starts blank and takes only
    // marks entered afterwards.
    std::fill(std::begin(estado.Mostrado[PrefAsig]), std::end(estado.Mostrado[PrefAsig]), '.');
    estado.Lleno = 0;

    for (int i = 0; i < NumPropietariosPref; ++i) {
        const auto p = PropietarioPref(i);
        if (!PropietarioMostrado(estado, p))
            continue;
        char pref[TamPref];
        TextoAPref(pref, estado.Texto[p]);
        std::fill(std::begin(estado.Condiciones[p]), std::end(estado.Condiciones[p]), '.');
        AplicarPref(estado.Condiciones[p], pref, true);
        if (p == PrefAsig) {
            std::fill(std::begin(estado.CuadCombinado), std::end(estado.CuadCombinado), '.');
            if (asigMostrada(estado))
                CalcularCuadAsig(estado.AsigMostrada, estado.CuadCombinado, 2);
            std::copy_n(estado.CuadCombinado, celdasSemana(), estado.Celdas[p]);
        } else {
            // A condition wins over a mark: 'x' from the text over 'p' in the pattern shows 'x'.
            // The pattern keeps its 'p', which shows again once the condition is gone.
            for (int c = 0; c < TamCuad; ++c)
                estado.Mostrado[p][c] = estado.Condiciones[p][c] != '.' ? estado.Condiciones[p][c] : estado.Patron[p][c];
            std::copy_n(estado.Mostrado[p], TamCuad, estado.Celdas[p]);
        }
        // Stays 0 when no owner is on show, and GuardarCelda then takes its cells from the
        // conditions alone.
        estado.Lleno = 1;
    }
}

// With the default words, 12, 10.5 and 20 give "Tot:12.0 Real:10.5 Disp:20.0 ", closing space
// included.
QByteArray TextoRecuento(double total, double real, double disponible)
{
    // The words come from the language file, so they are joined as text,
    // never read as a format.
    const auto parte = [](const char *clave, const char *defecto, double valor) {
        return TextoTraducido(clave, defecto) + ':' + QByteArray::number(valor, 'f', 1) + ' ';
    };
    return parte("STot", "Tot", total) + parte("SReal", "Real", real) + parte("SDisp", "Disp", disponible);
}

// Durations are added up in half hours and halved only for the text. Each owner present sets
// AnchoLeyenda in turn and the last one wins, so a class line with a room ends with the width of
// the codes, and a room shown alone keeps the full width.
RecuentoPref MostrarRecuento(EstadoPref &estado)
{
    RecuentoPref r;
    estado.AnchoLeyenda = 0;

    const QByteArrayView asig(estado.Abrev[PrefAsig]);
    const QByteArrayView grup(estado.Abrev[PrefGrup]);
    const QByteArrayView prof(estado.Abrev[PrefProf]);
    const QByteArrayView aula(estado.Abrev[PrefAula]);
    int totalAsig = 0, totalGrup = 0, totalProf = 0, totalAula = 0;
    // An owner not on show has an empty abbreviation, which can match lines whose field is empty;
    // such a total is not used, because each block below first tests for an empty abbreviation.
    for (int i = 0; i < NAsigs; ++i) {
        const Asig *a = ObtenerAsig(i);
        if (!a || a->ID >= Ninguno)
            continue;
        const int h = DuracionEnMedias(TextoCampo(a->NHORAS));
        const QByteArrayView suProf(a->PROF), suGrup(a->GRUP);
        if (suProf == prof)
            totalProf += h;
        if (suGrup == grup)
            totalGrup += h;
        // A line counts once for the room, however many of its alternatives name it.
        if (std::any_of(std::begin(a->AULA), std::end(a->AULA), [&](const auto &c) { return QByteArrayView(c) == aula; }))
            totalAula += h;
        if (QByteArrayView(a->ASIG) == asig && suProf == prof && suGrup == grup)
            totalAsig += h;
    }

    const auto titulo = [](const char *clave, const char *defecto, QByteArrayView abrev, const QByteArray &resto) {
        return TextoTraducido(clave, defecto) + ":\n" + abrev.toByteArray() + " >> " + resto;
    };

    if (!prof.isEmpty()) {
        estado.AnchoLeyenda = AnchoLeyendaCodigos;
        if (Entidad *e = entidadMostrada(estado, PrefProf)) {
            r.Titulo[PrefProf] = titulo("SProfe", "Profesor", prof, fieldBytes(e->NOMBRE));
            for (int i = 0; i < std::min(NAsigProfs, int(AsigProfs.size())); ++i) {
                const AsigProf &ap = AsigProfs[std::size_t(i)];
                if (ap.ID >= Ninguno)
                    continue;
                // Each place the teacher holds in the entry adds the duration times its NGR: 3
                // half hours with an NGR of 2 add 6. The conversion to int drops any fraction at
                // each addition.
                for (int k = 0; k < 10; ++k) {
                    if (QByteArrayView(ap.PR[k]) == prof)
                        totalProf = int(totalProf
                                        + DuracionAsigNivelCurso(QByteArrayView(ap.ASIG), QByteArrayView(ap.NIVEL),
                                                                 QByteArrayView(ap.CURSO))
                                              * ap.NGR[k]);
                }
            }
            // entidadMostrada returns an element of Profes itself, so the pointer difference is
            // the teacher's index.
            r.Recuento[PrefProf] = TextoRecuento(totalProf / 2.0, HorasClaseProf(int(e - Profes.data())) / 2.0,
                                                 ContarPermitidas(e->Cuad, e->Pref) / 2.0);
        }
    }
    if (!grup.isEmpty()) {
        estado.AnchoLeyenda = AnchoLeyendaCodigos;
        if (Entidad *e = entidadMostrada(estado, PrefGrup)) {
            const CamposGrupo &d = e->DatosGrupo;
            r.Titulo[PrefGrup] = titulo("SGrupo", "Grupo", grup,
                                        fieldBytes(d.TURNO) + ' ' + fieldBytes(d.NIVEL) + ' ' + fieldBytes(d.CURSO) + ' '
                                            + fieldBytes(d.GRUPO));
            r.Recuento[PrefGrup] = TextoRecuento(totalGrup / 2.0, HorasClaseGrupo(int(e - Grupos.data())) / 2.0,
                                                 ContarPermitidas(e->Cuad, e->Pref) / 2.0);
        }
    }
    if (!aula.isEmpty()) {
        estado.AnchoLeyenda = AnchoLeyendaCompleta;
        if (Entidad *e = entidadMostrada(estado, PrefAula)) {
            r.Titulo[PrefAula] = titulo("SAula", "Aula", aula, fieldBytes(e->NOMBRE));
            r.Recuento[PrefAula] = TextoRecuento(totalAula / 2.0, HorasClaseAula(int(e - Aulas.data())) / 2.0,
                                                 ContarPermitidas(e->Cuad, e->Pref) / 2.0);
        }
    }
    if (!asig.isEmpty()) {
        estado.AnchoLeyenda = AnchoLeyendaCodigos;
        // A subject not found in NomAsgs leaves the title empty, but the count below is still
        // made.
        const int n = BuscarNomAsg(asig, -1);
        if (IndiceValido(n) && n < int(NomAsgs.size()))
            r.Titulo[PrefAsig] = titulo("SAsignat", "Asignatura", asig, fieldBytes(NomAsgs[std::size_t(n)].NOMBRE));
        if (const Asig *a = asigMostrada(estado)) {
            const double propias = DuracionEnMedias(TextoCampo(a->NHORAS)) / 2.0;
            const double disponibles = ContarPermitidas(estado.CuadCombinado) / 2.0;
            if (!EnConexionOrdinaria(*a)) {
                // The second figure takes in every counted line with the same subject, teacher and
                // group: two such lines of 4 half hours each give a total of 2.0 and a real of
                // 4.0.
                r.Recuento[PrefAsig] = TextoRecuento(propias, totalAsig / 2.0, disponibles);
            } else {
                // The connection's time: its grid has one column per unit,
                // and the lines taught together share the columns.
                int ultima = -1;
                // An NCON outside the table leaves c null and the time at 0. Two rows filled up to
                // columns 2 and 4, counted from 0, give 5 and not 8, since only the furthest
                // occupied column matters.
                const Conex *c = std::size_t(a->NCON) < Conexiones.size() ? &Conexiones[std::size_t(a->NCON)] : nullptr;
                for (int fila = 0; c && fila < c->Filas; ++fila) {
                    for (int col = 0; col < c->Columnas; ++col) {
                        const CeldaConex *celda = ObtenerCeldaConex(a->NCON, fila, col);
                        if (celda && IndiceValido(celda->Asig))
                            ultima = std::max(ultima, col);
                    }
                }
                r.Recuento[PrefAsig] = TextoRecuento(propias, ultima + 1, disponibles);
            }
        }
    }
    return r;
}

// Cells run day by day, then period by period, then by half. With 8 periods, row 3 and column 4
// are the second half of the third period on the second day: 16 + 4 + 1 = 21. Rows and columns
// count from 1, and anything outside the week gives -1.
int PosicionCelda(int fila, int columna)
{
    if (fila < 1 || fila > NumHoras || columna < 1 || columna > 2 * NumDias)
        return -1;
    return (columna - 1) / 2 * NumHoras * 2 + (fila - 1) * 2 + (columna - 1) % 2;
}

// Outside half-hour mode the second column of each day is hidden, which leaves the odd ones.
bool ColumnaVisible(int columna)
{
    if (columna < 1 || columna > 2 * NumDias)
        return false;
    return MediasHoras || columna % 2 == 1;
}

// Each column carries one letter, so a day reads across its two halves, 'L' and 'u'. With only the
// odd columns visible the headings are L, M, X, J, V, S and D.
QString CabeceraColumna(int columna)
{
    if (columna < 1 || columna > int(CabecerasColumnas.size()))
        return {};
    return QString(QLatin1Char(CabecerasColumnas[std::size_t(columna - 1)]));
}

// After 'o' a room goes on to '1' and the other owners return to '.'; '9' closes the room's cycle.
char SiguienteCodigo(char codigo, PropietarioPref propietario)
{
    const std::string_view ciclo = codigosRejilla(propietario);
    const std::size_t i = ciclo.find(codigo);
    return i == std::string_view::npos ? ciclo[0] : ciclo[(i + 1) % ciclo.size()];
}

bool CeldaValida(PropietarioPref propietario, QByteArrayView texto)
{
    return texto.size() == 1 && codigosRejilla(propietario).find(texto[0]) != std::string_view::npos;
}

// Enter only moves on and stores no code. A key that is no code for this owner, such as a digit
// outside a room, stores '.', which clears the mark. Capitals count as their small letters.
TeclaCelda TeclaPref(EstadoPref &estado, PropietarioPref propietario, int pos, char tecla)
{
    TeclaCelda r;
    if (pos < 0 || pos >= TamCuad)
        return r;
    ArchivoModificado = 1;
    estado.Tecleando = 1;
    char &mostrado = estado.Mostrado[propietario][pos];
    if (tecla == ' ') {
        // Space changes the cell in place: the cursor stays.
        tecla = SiguienteCodigo(mostrado, propietario);
        mostrado = tecla;
        // The new code goes on through the steps below as if it had been typed; this zero is what
        // makes avanza come out false.
        estado.Tecleando = 0;
    }
    if (std::string_view("PXZADO").find(tecla) != std::string_view::npos)
        tecla = char(tecla - 'A' + 'a');
    if (tecla == '\r' || tecla == '\n') {
        r.avanza = true;
        return r;
    }
    if (codigosRejilla(propietario).find(tecla) == std::string_view::npos)
        tecla = '.';
    mostrado = tecla;
    estado.Celdas[propietario][pos] = tecla;
    GuardarCelda(estado, propietario, pos);
    r.escribe = true;
    // Read back after GuardarCelda, because a condition on the cell replaces the typed code with
    // its own.
    r.codigo = estado.Celdas[propietario][pos];
    r.avanza = estado.Tecleando != 0;
    return r;
}

// Outside half-hour mode the step is two columns, to skip the hidden halves. With 5 days the last
// column is then 9, and from there the cursor goes to column 1 of the next row; in the last row it
// stays where it is.
CeldaPref SiguienteCelda(int fila, int columna)
{
    const int ultima = MediasHoras ? 2 * NumDias : 2 * NumDias - 1;
    if (columna >= ultima)
        return fila < NumHoras ? CeldaPref{fila + 1, 1} : CeldaPref{fila, columna};
    return {fila, columna + (MediasHoras ? 1 : 2)};
}

// A mark enters the pattern only where no condition rules; elsewhere the condition's code is put
// back and the pattern beneath is left alone. Outside half-hour mode an 'x' at position 4 also
// fills position 5, so both halves of the period agree. The record is written at once.
void GuardarCelda(EstadoPref &estado, PropietarioPref propietario, int pos)
{
    if (pos < 0 || pos >= TamCuad)
        return;
    char &mostrado = estado.Mostrado[propietario][pos];
    const char condicion = estado.Condiciones[propietario][pos];
    if (!estado.Lleno)
        mostrado = condicion;
    if (condicion == '.') {
        estado.Patron[propietario][pos] = mostrado;
        // Outside half-hour mode a cell is the whole period.
        if (!MediasHoras && pos + 1 < TamCuad)
            estado.Patron[propietario][pos + 1] = mostrado;
    } else {
        mostrado = condicion;
    }
    estado.Celdas[propietario][pos] = mostrado;
    escribirPatron(estado, propietario);
}

// True says that the text was a valid code, not that it now shows: over a condition, GuardarCelda
// restores the condition's code. A refused text changes nothing.
bool PonerCelda(EstadoPref &estado, PropietarioPref propietario, int pos, QByteArrayView texto)
{
    if (pos < 0 || pos >= TamCuad || !CeldaValida(propietario, texto))
        return false;
    ArchivoModificado = 1;
    estado.Mostrado[propietario][pos] = texto[0];
    estado.Celdas[propietario][pos] = texto[0];
    GuardarCelda(estado, propietario, pos);
    return true;
}

void EntrarRejilla(EstadoPref &estado, PropietarioPref propietario)
{
    EntrarCondiciones(estado, propietario);
    // Pasting into several records works by abbreviation in the tables of groups, teachers and
    // rooms, so it is not offered for a class line.
    estado.Botones.PegarEn = estado.PortapapelesLleno && propietario != PrefAsig;
}

// TipoActivo is left as it was, since SalirCondiciones calls this first and still needs to know
// the owner. The paste buttons are not touched either.
void SalirRejilla(EstadoPref &estado)
{
    estado.Botones.Cortar = estado.Botones.Copiar = estado.Botones.Asistente = false;
}

QString TextoEdicionPref(const char (&texto)[TamTextoCondiciones])
{
    return fieldText(texto).replace(QLatin1String("\r\n"), QLatin1String("\n"));
}

QChar TeclaCondiciones(QChar tecla)
{
    return tecla == u'"' ? QChar(u'\u00BD') : tecla;
}

// A line break counts as two because SalirCondiciones stores it as CR LF: two lines of two letters
// count 6, not 5. The cut falls before the first character that would go over the limit.
QString RecortarTextoEdicion(const QString &texto)
{
    int largo = 0;
    for (int i = 0; i < texto.size(); ++i) {
        largo += texto[i] == u'\n' ? 2 : 1;
        if (largo > MaxTextoEdicionPref)
            return texto.left(i);
    }
    return texto;
}

// Sets the TipoActivo that the clipboard commands, the assistant and SalirCondiciones go by, so it
// has to run before them.
void EntrarCondiciones(EstadoPref &estado, PropietarioPref propietario)
{
    estado.AnchoLeyenda = propietario == PrefAula ? AnchoLeyendaCompleta : AnchoLeyendaCodigos;
    estado.TipoActivo = TipoPropietario(propietario);
    estado.Botones.Cortar = estado.Botones.Copiar = estado.Botones.Asistente = true;
}

void SalirCondiciones(EstadoPref &estado, const QString &texto)
{
    SalirRejilla(estado);
    const int p = PropietarioDeTipo(estado.TipoActivo);
    // A text read back may not give the codes it was written from (an
    // older file's codes the parser no longer reads), so a visit alone
    // stores nothing.
    if (p < 0 || texto == TextoEdicionPref(estado.Texto[p]))
        return;
    QString guardado = texto;
    CopiarAnsi(estado.Texto[p], guardado.replace(u'\n', QLatin1String("\r\n")));
    GuardarCondiciones(estado);
}

// Parses the text, writes it back in normal form and parses that again, so the codes stored are
// those of the text as it now stands in its field. The unsuitable conditions are taken out before
// the first parse, or they would come back in the normal text.
void GuardarCondiciones(EstadoPref &estado)
{
    const int i = PropietarioDeTipo(estado.TipoActivo);
    if (i < 0)
        return;
    const auto p = PropietarioPref(i);
    char(&texto)[TamTextoCondiciones] = estado.Texto[p];
    if (p != PrefAsig)
        quitarAlternancia(texto);
    if (p == PrefAula)
        quitarCapacidades(texto);

    char pref[TamPref];
    TextoAPref(pref, texto);
    char normal[TamTextoPref];
    PrefATexto(pref, normal);
    setField(texto, QByteArrayView(normal));
    TextoAPref(pref, texto);

    char *destino = nullptr;
    if (p == PrefAsig) {
        if (Asig *a = asigMostrada(estado))
            destino = a->Pref;
    } else if (Entidad *e = entidadMostrada(estado, p)) {
        destino = e->Pref;
    }
    // Without a record the document does not count as changed, but the row is still worked out
    // again.
    if (destino) {
        std::copy_n(pref, TamPref, destino);
        ArchivoModificado = 1;
    }
    MostrarFila(estado);
}

void CopiarPref(EstadoPref &estado)
{
    estado.PortapapelesLleno = 1;
    const int p = PropietarioDeTipo(estado.TipoActivo);
    if (p < 0)
        return;
    std::copy_n(estado.Patron[p], TamCuad, estado.CuadPortapapeles);
    std::copy_n(estado.Texto[p], TamTextoCondiciones, estado.TextoPortapapeles);
    estado.Botones.Pegar = true;
    estado.Botones.PegarEn = p != PrefAsig;
}

void CortarPref(EstadoPref &estado)
{
    CopiarPref(estado);
    const int p = PropietarioDeTipo(estado.TipoActivo);
    if (p < 0)
        return;
    std::fill(std::begin(estado.Patron[p]), std::end(estado.Patron[p]), '.');
    std::fill(std::begin(estado.Texto[p]), std::end(estado.Texto[p]), '\0');
    GuardarCondiciones(estado);
    // GuardarCondiciones has already worked out the row, but from a record that still held the old
    // pattern. Once the emptied pattern is written, MostrarFila has to run again, or a class
    // line's combined cells would keep the marks just cut.
    escribirPatron(estado, PropietarioPref(p));
    ArchivoModificado = 1;
    MostrarFila(estado);
}

// A text copied from another kind of owner passes through GuardarCondiciones, which takes out
// alternation outside class lines and capacities in rooms. As in CortarPref, the row is worked out
// again once the pattern is in the record.
void PegarPref(EstadoPref &estado)
{
    const int p = PropietarioDeTipo(estado.TipoActivo);
    if (p < 0)
        return;
    std::copy_n(estado.CuadPortapapeles, TamCuad, estado.Patron[p]);
    std::copy_n(estado.TextoPortapapeles, TamTextoCondiciones, estado.Texto[p]);
    GuardarCondiciones(estado);
    escribirPatron(estado, PropietarioPref(p));
    ArchivoModificado = 1;
    MostrarFila(estado);
}

// Writes straight to the records and leaves the row on show as it is, even when its owner is among
// them. An abbreviation that is not found is skipped.
void PegarEnPref(const EstadoPref &estado, PropietarioPref propietario, const std::vector<QByteArray> &abreviaturas)
{
    for (const QByteArray &abrev : abreviaturas) {
        Entidad *e = entidadPorAbrev(propietario, abrev);
        if (!e)
            continue;
        char texto[TamTextoCondiciones];
        // Each record is parsed from a fresh copy, so the clipboard's text stays as it was for the
        // next one.
        std::copy_n(estado.TextoPortapapeles, TamTextoCondiciones, texto);
        TextoAPref(e->Pref, texto);
        std::copy_n(estado.CuadPortapapeles, celdasSemana(), e->Cuad);
        ArchivoModificado = 1;
    }
}

QString MuestraAsistente(const EstadoPref &estado)
{
    const int p = PropietarioDeTipo(estado.TipoActivo);
    // The sample is one line; a comma parts the conditions as a line break does.
    return p < 0 ? QString() : TextoEdicionPref(estado.Texto[p]).replace(u'\n', u',');
}

// Stores the sample even when it is unchanged, unlike SalirCondiciones. Its commas need no turning
// back into line breaks, because GuardarCondiciones rewrites the text in normal form.
void AceptarAsistente(EstadoPref &estado, const QString &muestra)
{
    const int p = PropietarioDeTipo(estado.TipoActivo);
    if (p < 0)
        return;
    CopiarAnsi(estado.Texto[p], muestra);
    GuardarCondiciones(estado);
}
