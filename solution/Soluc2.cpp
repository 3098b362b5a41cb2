/*
 * Moves a session or free text between the core tables and the editable text fields, and finds
 * sessions from what was typed there. CamposSesion, TextoAPoner and the global SesionAPoner are
 * the shared state: loading fills them from a record and sends a description to the status line
 * and the installed information service. A search runs the other way: the typed texts are copied
 * into the fields, looked up as record indexes, and compared with the sessions in a scan that
 * wraps round. A successful search sets SesionAPoner but leaves the typed fields as they are, so
 * showing the session found takes a separate load.
 */
#include "solution/Soluc2.h"

#include "core/Duraciones.h"
#include "core/Estructura.h"
#include "core/Idioma.h"
#include "core/Tablas.h"
#include "core/Textos.h"

#include "platform/Cp1252.h"
#include "platform/MainWindowServices.h"
#include "platform/Mensaje.h"

#include <QByteArray>

#include <cstring>

// Slot 0 is a real position, the first half-hour of the first day, so "none" has to be set to -1
// explicitly.
CamposSesionEdicion CamposSesion = {.Posicion = -1};
TextoLibre TextoAPoner = {.Slot = -1};

namespace {

class SinInfoSesion : public ServiciosInfoSesion
{
public:
    void MostrarSesionEditada(QByteArrayView) override {}
};

// Stands in while no window is installed, so that mostrar can call the service without testing for
// null.
SinInfoSesion sinInfo;
ServiciosInfoSesion *infoInstalada = &sinInfo;

void vaciarTextoAPoner()
{
    TextoAPoner = {};
    TextoAPoner.Slot = -1;
}

template <std::size_t N>
QByteArray campo(const char (&texto)[N])
{
    return fieldBytes(texto);
}

QByteArray abrev(const std::vector<Entidad> &tabla, std::int32_t indice)
{
    // Ninguno, Indeterminado and indexes past the table give an empty text, which lets callers
    // pass a session's fields unchecked.
    if (!IndiceValido(indice) || std::size_t(indice) >= tabla.size())
        return {};
    return fieldBytes(tabla[std::size_t(indice)].ABREV);
}

QByteArray abrevNomAsg(std::int32_t indice)
{
    if (indice < 0 || indice >= MaxNomAsgs || std::size_t(indice) >= NomAsgs.size())
        return {};
    return fieldBytes(NomAsgs[std::size_t(indice)].ABREV);
}

// "(1B)" for a reassigned entity, else nothing.
QByteArray entreParentesis(const std::vector<Entidad> &tabla, std::int32_t indice)
{
    const QByteArray a = abrev(tabla, indice);
    return IndiceValido(indice) ? "(" + a + ")" : QByteArray();
}

// The day number and the hour of a slot, the hour always with a '.' whatever
// the user's locale: 1.0 for the first half-hour of a day, 1.5 for the second.
int numeroDia(int slot)
{
    // With 12 hours a day, slots 0 to 23 are day 1 and slot 24 begins day 2.
    return slot / (2 * NumHoras) + 1;
}

QByteArray hora(int slot)
{
    // With 12 hours a day, slot 3 gives (3 + 2) / 2 = 2.5, and slot 26 is 2 within its day, which
    // gives 2.0.
    return QByteArray::number((slot % (2 * NumHoras) + 2) / 2.0, 'f', 1);
}

void mostrar(QByteArrayView estado, QByteArrayView info)
{
    mainWindowServices().setSessionText(estado);
    serviciosInfoSesion().MostrarSesionEditada(info);
}

QByteArray tituloAtencion()
{
    return TextoTraducido("SAtencion", "Atenci\xF3n");
}

void avisar(const QByteArray &texto)
{
    Mensaje(texto, tituloAtencion(), MB_OK | MB_ICONSTOP);
}

// A teacher whose piece is to be chosen: the one chosen, or failing that one
// of the teachers of its distribution row.
bool profPosible(const Sesion &s, int prof)
{
    if (IndiceValido(s.ProfElegido))
        return s.ProfElegido == prof;
    // A session without a valid distribution row has no candidate teachers, so no named teacher
    // matches it.
    if (s.FilaAsigProf < 0 || s.FilaAsigProf >= MaxAsigProfs || std::size_t(s.FilaAsigProf) >= AsigProfs.size())
        return false;
    for (std::int32_t p : AsigProfs[std::size_t(s.FilaAsigProf)].Prof) {
        if (p == prof)
            return true;
    }
    return false;
}

bool coincideProf(const Sesion &s, int prof)
{
    // An empty search field puts no condition on the teacher.
    if (prof == Ninguno || prof < 0)
        return true;
    if (s.Prof == Indeterminado)
        return prof == Indeterminado || profPosible(s, prof);
    return IndiceValido(s.Prof) && s.Prof == prof;
}

bool coincideAula(const Sesion &s, int aula)
{
    if (aula == Ninguno || aula < 0)
        return true;
    if (s.Aula == Indeterminado) {
        // The room is still open, so there is no index to compare: the class line's first room
        // pattern is matched against the typed text itself. A filler piece, or a session without a
        // class line, accepts any room.
        const Asig *linea = PiezaReal(s) ? ObtenerAsig(s.Asig) : nullptr;
        return !linea || CoincideComodin(campo(linea->AULA[0]), campo(CamposSesion.Aula), false);
    }
    return IndiceValido(s.Aula) && s.Aula == aula;
}

// The typed fields, as looked up once for a whole scan.
struct Busqueda
{
    int asig = Ninguno;
    int grup = Ninguno;
    int prof = Ninguno;
    int aula = Ninguno;
    int medias = 0; // length typed, in half-hours
    bool conDuracion = false;
    char tipo = '\0';

    bool coincide(const Sesion &s) const
    {
        // The subject has no "any" value, unlike the group, teacher and room, because
        // ValidarCamposSesion refuses an empty one.
        if (s.NomAsg != asig || (grup != Ninguno && s.Grupo != grup) || !coincideProf(s, prof)
            || !coincideAula(s, aula))
            return false;
        // Length is compared just for first pieces that are not Desagregada; other sessions pass
        // whatever was typed. With PasoSlots() at 1, a session of 3 units is 3 half-hours and
        // needs medias to be 3.
        if (conDuracion && !s.Desagregada && s.Pieza == 0 && s.Unidades * PasoSlots() != medias)
            return false;
        return tipo == '\0' || s.TIPO == tipo;
    }
};

// The first session from desde on, wrapping round, that satisfies acepta.
template <class F>
int buscarDesde(int desde, F &&acepta)
{
    const int n = UltimaSesion + 1;
    // With 5 sessions and desde 3 the order is 3, 4, 0, 1, 2, so each is tried once and the start
    // comes first. With no sessions the loop does not run, and the modulo by zero is never
    // reached. desde must not be negative.
    for (int i = desde; i < desde + n; ++i) {
        const int k = i % n;
        if (acepta(Sesiones[std::size_t(k)]))
            return k;
    }
    return -1;
}

// A ring still to place whose room is to be chosen takes the typed one on
// the pieces of the teacher found. A room typed as a pattern chooses none.
void elegirAulaAnillo(int s, int prof, int aula)
{
    const std::int32_t elegida = IndiceValido(aula) ? aula : Ninguno;
    int k = s;
    // The step count bounds the walk to the number of sessions, so a chain that never returns to s
    // still ends.
    for (int paso = 0; paso <= UltimaSesion; ++paso) {
        Sesion &p = Sesiones[std::size_t(k)];
        if (p.Prof == prof && p.Aula == Indeterminado)
            p.AulaElegida = elegida;
        // Applies to each piece visited, whoever teaches it, not just to those that took the room
        // above.
        if (p.AulaElegida == -1)
            p.AulaElegida = Ninguno;
        k = p.Siguiente;
        if (k == s || k < 0 || k > UltimaSesion)
            break;
    }
}

} // namespace

QByteArray DiaHoraSesion(int slot)
{
    if (slot < 0)
        return TextoTraducido("SSinColocar", "Sin colocar");
    // The literal is split in two because a hex escape would otherwise swallow the "a" after it as
    // one more digit.
    return TextoTraducido("SDia", "D\xED" "a") + ": " + QByteArray::number(numeroDia(slot)) + ", "
        + TextoTraducido("SHora", "Hora") + ": " + hora(slot);
}

QByteArray DuracionSesion(const Sesion &s)
{
    // Units are turned into half-hours first: 3 units with PasoSlots() at 1 are 3 half-hours,
    // written as "1" followed by Medio.
    const int medias = s.Unidades * PasoSlots();
    QByteArray texto = QByteArray::number(medias / 2);
    if (medias % 2 != 0)
        texto += Medio;
    return texto;
}

void VaciarCamposSesion()
{
    CamposSesion = {};
    CamposSesion.Posicion = -1;
    vaciarTextoAPoner();
}

void CargarCamposSesion(int s)
{
    CamposSesionEdicion &c = CamposSesion;
    const Sesion *sesion = s >= 0 ? ObtenerSesion(s) : nullptr;
    if (!sesion || s >= MaxSesiones || !PiezaReal(*sesion)) {
        // Clearing the first byte is enough, since the fields are read as zero-terminated texts.
        for (char *texto : {c.Asig, c.Grup, c.Prof, c.Aula, c.Duracion, c.Tipo})
            texto[0] = '\0';
        std::memset(c.DiaHora, 0, sizeof c.DiaHora);
        c.Posicion = -1;
        vaciarTextoAPoner();
        mostrar({}, {});
        return;
    }
    SesionAPoner = s;
    setField(c.Asig, abrevNomAsg(sesion->NomAsg));
    // The reassigned entities are kept out of CamposSesion and joined on only in the description,
    // so the fields hold bare abbreviations that ValidarCamposSesion can look up.
    const QByteArray grupoReasignado = entreParentesis(Grupos, sesion->GrupoReasignado);
    const QByteArray profReasignado = entreParentesis(Profes, sesion->ProfReasignado);
    const QByteArray aulaReasignada = entreParentesis(Aulas, sesion->AulaReasignada);

    setField(c.Prof, IndiceValido(sesion->Prof) ? abrev(Profes, sesion->Prof) : abrev(Profes, sesion->ProfElegido));
    setField(c.ProfVar, sesion->Prof == Indeterminado ? "*" : "");
    setField(c.Grup, abrev(Grupos, sesion->Grupo));
    setField(c.Aula, IndiceValido(sesion->Aula) ? abrev(Aulas, sesion->Aula) : abrev(Aulas, sesion->AulaElegida));
    setField(c.AulaVar, sesion->Aula == Indeterminado ? campo(ObtenerAsig(sesion->Asig)->AULA[0]) : QByteArray());
    setField(c.Duracion, DuracionSesion(*sesion));
    // TIPO is a single character without a terminator, so its length is given by hand; a zero one
    // becomes an empty text.
    setField(c.Tipo, QByteArrayView(&sesion->TIPO, sesion->TIPO ? 1 : 0));
    c.Posicion = sesion->Inicio;
    setField(c.DiaHora, DiaHoraSesion(sesion->Inicio));
    vaciarTextoAPoner();

    // Without a subject abbreviation nothing is described, yet the fields stay loaded and
    // SesionAPoner still points at the session.
    if (c.Asig[0] == '\0') {
        mostrar({}, {});
        return;
    }
    const QByteArray asig = campo(c.Asig);
    const QByteArray grup = campo(c.Grup) + grupoReasignado;
    const QByteArray prof = campo(c.Prof) + profReasignado;
    const QByteArray aula = campo(c.Aula) + aulaReasignada;
    const QByteArray duracion = campo(c.Duracion);
    const QByteArray tipo = campo(c.Tipo);
    // Longer than DiaHora when the language's own texts are long.
    const QByteArray cuando = DiaHoraSesion(sesion->Inicio);
    const QByteArray estado = TextoTraducido("SAsigEstado", "Asig") + ": " + asig + "  " + TextoTraducido("SGrup", "Grup")
        + ": " + grup + "  " + TextoTraducido("SProfEstado", "Prof") + ": " + prof + "  "
        + TextoTraducido("SAula", "Aula") + ": " + aula + "  " + TextoTraducido("SSes", "Ses") + ": " + duracion
        + "  " + TextoTraducido("STipo", "Tipo") + ": " + tipo + " (" + cuando + ")";
    const QByteArray info =
        asig + " " + grup + " " + prof + " " + aula + "  " + duracion + "  " + tipo + "  \n" + cuando;
    mostrar(estado, info);
}

void CargarCamposTexto(int t)
{
    CamposSesionEdicion &c = CamposSesion;
    if (t < 0 || t >= MaxTextosLibres || !ObtenerTextoLibre(t)) {
        c.Posicion = -1;
        std::memset(c.DiaHora, 0, sizeof c.DiaHora);
        mostrar({}, {});
        return;
    }
    // The -1 is what makes the next placement take TextoAPoner instead of a session. The text is
    // held as a copy, so later changes to the table record do not reach it.
    SesionAPoner = -1;
    TextoAPoner = *ObtenerTextoLibre(t);
    c.Posicion = TextoAPoner.Slot;
    const QByteArray cuando = DiaHoraSesion(c.Posicion);
    setField(c.DiaHora, cuando);
    // An unplaced text remains in hand for placing; just its description is left blank.
    if (c.Posicion < 0) {
        mostrar({}, {});
        return;
    }
    const QByteArray grup = abrev(Grupos, TextoAPoner.Grupo);
    const QByteArray prof = abrev(Profes, TextoAPoner.Prof);
    const QByteArray aula = abrev(Aulas, TextoAPoner.Aula);
    const QByteArray linea = campo(TextoAPoner.Lineas[0]);
    const QByteArray estado = TextoTraducido("SGrup", "Grup") + ": " + grup + "  " + TextoTraducido("SProfEstado", "Prof")
        + ": " + prof + "  " + TextoTraducido("SAula", "Aula") + ": " + aula + "  "
        + TextoTraducido("STexto", "Texto") + ": " + linea + "  (" + cuando + ")";
    const QByteArray info = grup + " " + prof + " " + aula + " " + linea + " \n" + cuando;
    mostrar(estado, info);
}

int BuscarTextoLibre(int dia, int mediaHora, const std::vector<Entidad> &tabla, int indice)
{
    // The table's address selects which owner field of the free texts is compared. For any other
    // vector the pointer stays null and the search answers -1.
    std::int32_t TextoLibre::*dueno = nullptr;
    if (&tabla == &Profes)
        dueno = &TextoLibre::Prof;
    else if (&tabla == &Grupos)
        dueno = &TextoLibre::Grupo;
    else if (&tabla == &Aulas)
        dueno = &TextoLibre::Aula;
    if (!dueno || indice < 0 || std::size_t(indice) >= tabla.size())
        return -1;
    const int posicion = IndiceSlot(dia, mediaHora);
    const std::int32_t id = tabla[std::size_t(indice)].ID;
    for (int i = 0; i < MaxTextosLibres; ++i) {
        const TextoLibre &t = TextosLibres[std::size_t(i)];
        if (t.Slot == posicion && t.*dueno == id)
            return i;
    }
    return -1;
}

int NuevoTextoLibre()
{
    for (int i = 0; i < MaxTextosLibres; ++i) {
        TextoLibre &t = TextosLibres[std::size_t(i)];
        const bool sinTexto = std::ranges::all_of(t.Lineas, [](const char(&l)[26]) { return l[0] == '\0'; });
        if (t.Slot == -1 || sinTexto) {
            // Nothing marks the record as taken: until the caller gives it both a slot and some
            // text, the next call answers the same index.
            t = TextoLibreVacio();
            return i;
        }
    }
    return -1;
}

bool CopiarBusquedaSesion(const TextosBusquedaSesion &textos)
{
    CamposSesionEdicion &c = CamposSesion;
    const auto copiar = [](auto &campo, const QString &texto, int caracteres) {
        // The whole array is cleared first, so no bytes of a longer earlier text remain behind the
        // new one. The extra 1 passed below is room for the terminating zero.
        std::memset(campo, 0, sizeof campo);
        CopiarAnsiN(campo, texto.trimmed(), caracteres + 1);
    };
    copiar(c.Asig, textos.Asig, 10);
    copiar(c.Prof, textos.Prof, 10);
    copiar(c.Grup, textos.Grup, 10);
    copiar(c.Aula, textos.Aula, 10);
    copiar(c.Duracion, textos.Duracion, 3);
    copiar(c.Tipo, textos.Tipo, 1);
    // Duration and type alone do not make a search. True is not yet enough for one either, since
    // ValidarCamposSesion still insists on a subject.
    return c.Asig[0] != '\0' || c.Prof[0] != '\0' || c.Grup[0] != '\0' || c.Aula[0] != '\0';
}

int ValidarCamposSesion(int &asig, int &grup, int &prof, int &aula)
{
    const CamposSesionEdicion &c = CamposSesion;
    if (c.Asig[0] == '\0') {
        avisar(TextoTraducido("SEscriAsig", "Se debe escribir un nombre de asignatura."));
        return 1;
    }
    asig = BuscarNomAsg(campo(c.Asig), -1);
    if (asig == Ninguno) {
        avisar(TextoTraducido("SAsigDesc", "Asignatura desconocida."));
        return 1;
    }
    // Each typed abbreviation must name a record or match one as a pattern.
    const auto buscar = [](const std::vector<Entidad> &tabla, const auto &texto, int &encontrada) {
        // An empty field succeeds with Ninguno, which the search reads as no condition; only a
        // text that matches nothing fails.
        encontrada = Ninguno;
        if (texto[0] != '\0')
            encontrada = BuscarEntidad(tabla, campo(texto), -1);
        return texto[0] == '\0' || encontrada != Ninguno;
    };
    // The checks stop at the first failure, so the user gets one message at a time.
    if (!buscar(Grupos, c.Grup, grup)) {
        avisar("Grupo desconocido.");
        return 1;
    }
    if (!buscar(Profes, c.Prof, prof)) {
        avisar(TextoTraducido("SProfDesc", "Profesor desconocido."));
        return 1;
    }
    if (!buscar(Aulas, c.Aula, aula)) {
        avisar(TextoTraducido("SAulaDesc", "Aula desconocida."));
        return 1;
    }
    return 0;
}

int BuscarSesionCampos(int desde)
{
    Busqueda b;
    if (ValidarCamposSesion(b.asig, b.grup, b.prof, b.aula) != 0) {
        SesionAPoner = -1;
        return -1;
    }
    const QByteArray duracion = campo(CamposSesion.Duracion);
    // Remembered apart from the length, so that an empty field means any duration and not a length
    // of zero.
    b.conDuracion = !duracion.isEmpty();
    b.medias = ElementoSesiones(std::string_view(duracion.constData(), std::size_t(duracion.size())), 0);
    b.tipo = CamposSesion.Tipo[0];
    desde = std::max(desde, 0);

    int encontrada = -1;
    // This first pass accepts unplaced sessions alone, and the general scan below follows only if
    // it finds none. A start above 0 goes straight to the general scan: with matches at 3 and 9,
    // starting from 7 answers 9.
    if (desde == 0)
        encontrada = buscarDesde(0, [&b](const Sesion &s) { return s.Inicio == -1 && b.coincide(s); });
    if (encontrada < 0)
        encontrada = buscarDesde(desde, [&b](const Sesion &s) { return b.coincide(s); });
    SesionAPoner = encontrada;
    if (encontrada < 0) {
        setField(CamposSesion.DiaHora, TextoTraducido("SSesDesc", "Sesi\xF3n desconocida"));
        Mensaje(TextoTraducido("SSesNoExiste", "Esta sesi\xF3n no existe en los datos"), tituloAtencion(),
                MB_OK | MB_ICONWARNING);
        return -1;
    }
    const Sesion &s = Sesiones[std::size_t(encontrada)];
    // Placed sessions keep the room choice they have; the typed room is taken over just while the
    // ring is unplaced.
    if (s.Aula == Indeterminado && s.Inicio == -1)
        elegirAulaAnillo(encontrada, b.prof, b.aula);
    return encontrada;
}

int SiguienteSesion(int s)
{
    // Returns before SesionAPoner and DiaHora are touched.
    if (s < 0)
        return s;
    int siguiente = -1;
    if (s <= UltimaSesion && std::size_t(s) < Sesiones.size()) {
        const Sesion &ref = Sesiones[std::size_t(s)];
        const std::int32_t prof = ref.Prof == Indeterminado ? ref.ProfElegido : ref.Prof;
        // When the reference session has neither a teacher nor a chosen one, sessions of any
        // teacher qualify.
        const bool conProf = IndiceValido(prof);
        const auto mismoProf = [&](const Sesion &p) {
            return !conProf || p.Prof == prof || (p.Prof == Indeterminado && p.ProfElegido == prof);
        };
        // Starting at s + 1 makes s the last one tried, so it comes back only if no other matches
        // and it is itself a first piece. For the last session the start equals the session count
        // and wraps to 0.
        siguiente = buscarDesde(s + 1, [&](const Sesion &p) {
            return p.NomAsg == ref.NomAsg && (ref.Grupo == Ninguno || p.Grupo == ref.Grupo) && mismoProf(p)
                && p.Pieza == 0;
        });
    }
    SesionAPoner = siguiente;
    if (siguiente < 0) {
        setField(CamposSesion.DiaHora, TextoTraducido("SSesDesc", "Sesi\xF3n desconocida"));
        return -1;
    }
    const int inicio = Sesiones[std::size_t(siguiente)].Inicio;
    setField(CamposSesion.DiaHora, inicio < 0 ? TextoTraducido("SSinColocar", "Sin colocar")
                                              : "Dia: " + QByteArray::number(numeroDia(inicio)) + ", Hora: "
                                                    + hora(inicio));
    return siguiente;
}

ServiciosInfoSesion &serviciosInfoSesion()
{
    return *infoInstalada;
}

void setServiciosInfoSesion(ServiciosInfoSesion *servicios)
{
    // The pointer is kept without ownership, so whoever installs a service must pass nullptr
    // before destroying it. The fallback keeps the pointer from ever being null, which
    // serviciosInfoSesion relies on.
    infoInstalada = servicios ? servicios : &sinInfo;
}
