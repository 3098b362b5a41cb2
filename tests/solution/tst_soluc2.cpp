/*
 * Checks how a session or free text is loaded into the shared edit fields, how a session is
 * searched for by what those fields hold, and how free-text records are found and handed out. It
 * all works on global state: the tables, CamposSesion, and the pair SesionAPoner and TextoAPoner
 * that say what is to be placed. Each test builds the small school with crear, changes a few
 * records, makes its call and reads the fields, the status line or the result. Message boxes are
 * answered from a script, so a reply has to be queued before the call that shows one.
 */
#include "solution/Soluc2.h"

#include "document/support/EscuelaDocumento.h"

#include "core/Colocacion.h"
#include "core/Estructura.h"
#include "core/Idioma.h"
#include "core/Tablas.h"

#include "platform/Cp1252.h"
#include "platform/IniFile.h"
#include "platform/MainWindowServices.h"
#include "platform/Mensaje.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

namespace {

// Copies the text out of the view so it can be read after the call. The starting value tells
// "nothing arrived" apart from an empty text, which loading an unusable index does send.
class InfoGrabada : public ServiciosInfoSesion
{
public:
    void MostrarSesionEditada(QByteArrayView texto) override { ultimo = texto.toByteArray(); }
    QByteArray ultimo = "sin llamar";
};

template <std::size_t N>
std::string texto(const char (&campo)[N])
{
    return fieldBytes(campo).toStdString();
}

// The small school in hand (hour mode, 6 hours a day, so 12 slots a day):
// 0-1 MAT 1A P1 A1 a ring of two units at slot 0; 2 LEN 1B P2 A2 at 14;
// 3 EF 1A with its teacher to be chosen (P3 chosen) at 26; 4 LEN 1A P3 A1
// unplaced; free text 4 "Recreo" of group 1B at slot 9.
class CamposSesionTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(ReservarTablas());
        setMainWindowServices(&ventana);
        setServiciosInfoSesion(&info);
        VaciarCamposSesion();
    }
    // Global state would leak into the next test. The services are unset before the members they
    // point at are destroyed, and FicheroIdioma may still point at an IniFile local to the test
    // that has just ended.
    void TearDown() override
    {
        setServiciosInfoSesion(nullptr);
        setMainWindowServices(nullptr);
        FicheroIdioma = nullptr;
        LiberarTablas();
        EstructuraPorDefecto();
        MediasHoras = UsarBandas = 0;
        EXPECT_TRUE(mensajes.problems().isEmpty()) << mensajes.problems().join('\n').toStdString();
    }

    void crear(const escuela::Variante &v = {}) { escuela::crear(v); }

    // Types the fields the way the search dialog does.
    static void escribir(const char *asig, const char *grup = "", const char *prof = "", const char *aula = "",
                         const char *duracion = "", const char *tipo = "")
    {
        // Drops what an earlier load or search left, also in fields not written below, such as
        // DiaHora.
        VaciarCamposSesion();
        setField(CamposSesion.Asig, asig);
        setField(CamposSesion.Grup, grup);
        setField(CamposSesion.Prof, prof);
        setField(CamposSesion.Aula, aula);
        setField(CamposSesion.Duracion, duracion);
        setField(CamposSesion.Tipo, tipo);
    }

    HeadlessMainWindow ventana;
    InfoGrabada info;
    ScriptedMessages mensajes;
};

// A unit is half an hour in half-hour mode and a whole hour otherwise. Two units therefore read as
// 1 in the first mode and as 2 in the second; byte BD is the one-half sign.
TEST_F(CamposSesionTest, LaDuracionSeEscribeEnHorasConMedia)
{
    struct Caso
    {
        bool mediasHoras;
        int unidades;
        const char *esperada;
    };
    for (const Caso &c : {Caso{true, 3, "1\xBD"}, Caso{true, 2, "1"}, Caso{false, 2, "2"}, Caso{false, 1, "1"}}) {
        crear({.mediasHoras = c.mediasHoras});
        Sesiones[4].Unidades = std::int16_t(c.unidades);
        CargarCamposSesion(4);
        EXPECT_EQ(texto(CamposSesion.Duracion), c.esperada) << c.mediasHoras << ' ' << c.unidades;
        VaciarTablas();
    }
}

// With 12 slots a day, slot 14 is day 14 / 12 + 1 = 2 with 2 slots left over, which is hour 2.0.
// Slot 59 leaves 11 on day 5, and the odd half makes it 6.5.
TEST_F(CamposSesionTest, ElDiaYLaHoraSalenDeLaPosicion)
{
    crear();
    struct Caso
    {
        int inicio;
        const char *esperado;
    };
    // The literals are split after the escape because the letter a would otherwise be read as
    // another hex digit.
    for (const Caso &c : {Caso{0, "D\xED" "a: 1, Hora: 1.0"}, Caso{1, "D\xED" "a: 1, Hora: 1.5"},
                          Caso{14, "D\xED" "a: 2, Hora: 2.0"}, Caso{59, "D\xED" "a: 5, Hora: 6.5"},
                          Caso{-1, "Sin colocar"}}) {
        Sesiones[4].Inicio = c.inicio;
        CargarCamposSesion(4);
        EXPECT_EQ(texto(CamposSesion.DiaHora), c.esperado);
        EXPECT_EQ(CamposSesion.Posicion, c.inicio);
    }
}

TEST_F(CamposSesionTest, UnTextoLargoDelIdiomaSeCortaEnElCampo)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString ruta = dir.filePath(QStringLiteral("Largo.IDI"));
    QFile archivo(ruta);
    ASSERT_TRUE(archivo.open(QIODevice::WriteOnly));
    archivo.write("[Otros]\nSSinColocar=" + QByteArray(60, 'n') + "\n");
    archivo.close();
    const IniFile idioma(ruta);
    FicheroIdioma = &idioma;
    crear();

    // With the field full of x, the zero at index 39 can only come from the load.
    std::memset(CamposSesion.DiaHora, 'x', sizeof CamposSesion.DiaHora);
    CargarCamposSesion(4);
    EXPECT_EQ(texto(CamposSesion.DiaHora), std::string(39, 'n'));
    EXPECT_EQ(CamposSesion.DiaHora[39], '\0');
    // The status line is no fixed buffer: it shows the whole text.
    EXPECT_TRUE(ventana.sessionText.endsWith("(" + QByteArray(60, 'n') + ")"));
}

// The reassigned group appears in brackets in the status line and the information text, while the
// Grup field keeps the plain 1A. The free text is loaded first so that there is one to release.
TEST_F(CamposSesionTest, UnaSesionCargadaSeDescribeEnLaLineaDeEstadoYLaInformacion)
{
    crear();
    Sesiones[0].TIPO = 'G';
    Sesiones[0].GrupoReasignado = 1;
    CargarCamposTexto(4);
    CargarCamposSesion(0);

    EXPECT_EQ(SesionAPoner, 0);
    EXPECT_EQ(texto(CamposSesion.Asig), "MAT");
    EXPECT_EQ(texto(CamposSesion.Grup), "1A");
    EXPECT_EQ(texto(CamposSesion.Prof), "P1");
    EXPECT_EQ(texto(CamposSesion.Aula), "A1");
    EXPECT_EQ(texto(CamposSesion.Tipo), "G");
    EXPECT_EQ(texto(CamposSesion.ProfVar), "");
    EXPECT_EQ(texto(CamposSesion.AulaVar), "");
    EXPECT_EQ(ventana.sessionText,
              "Asig: MAT  Grup: 1A(1B)  Prof: P1  Aula: A1  Ses: 2  Tipo: G (D\xED" "a: 1, Hora: 1.0)");
    EXPECT_EQ(info.ultimo, "MAT 1A(1B) P1 A1  2  G  \nD\xED" "a: 1, Hora: 1.0");
    // Loading a session lets go of the free text that was to be placed.
    TextoLibre vacio{};
    // The whole record is compared, so a leftover owner or line of text would show, not just the
    // slot.
    vacio.Slot = -1;
    EXPECT_EQ(std::memcmp(&TextoAPoner, &vacio, sizeof vacio), 0);
}

// For an open teacher or room, Prof and Aula show the choice made so far, and ProfVar and AulaVar
// show the pattern. The room pattern comes from the subject row and the choice from the session,
// so both records are set.
TEST_F(CamposSesionTest, UnProfesorOAulaPorElegirMuestraLaEleccionYSuComodin)
{
    crear();
    setField(Asigs[2].AULA[0], "A*");
    Sesiones[3].Aula = Indeterminado;
    Sesiones[3].AulaElegida = Ninguno;
    CargarCamposSesion(3);
    EXPECT_EQ(texto(CamposSesion.Prof), "P3");
    EXPECT_EQ(texto(CamposSesion.ProfVar), "*");
    EXPECT_EQ(texto(CamposSesion.Aula), "");
    EXPECT_EQ(texto(CamposSesion.AulaVar), "A*");

    Sesiones[3].AulaElegida = 0;
    Sesiones[3].ProfElegido = Ninguno;
    CargarCamposSesion(3);
    EXPECT_EQ(texto(CamposSesion.Prof), "");
    EXPECT_EQ(texto(CamposSesion.Aula), "A1");
}

// An unusable index keeps SesionAPoner but still drops the pending free text and blanks the
// fields. SesionAPoner is set after the two loads because each of them changes it, to 0 and then
// to -1.
TEST_F(CamposSesionTest, UnaPiezaDeRellenoOUnIndiceFueraVaciaLosCamposYGuardaLaSesionAPoner)
{
    crear();
    Sesiones[5] = SesionVacia(); // fills an empty cell of a connection block
    Sesiones[5].Inicio = 3;
    UltimaSesion = 5;
    for (int s : {5, -1, MaxSesiones}) {
        CargarCamposSesion(0);
        CargarCamposTexto(4);
        SesionAPoner = 2;
        CargarCamposSesion(s);
        EXPECT_EQ(SesionAPoner, 2) << s;
        for (const char *campo : {CamposSesion.Asig, CamposSesion.Grup, CamposSesion.Prof, CamposSesion.Aula,
                                  CamposSesion.Duracion, CamposSesion.Tipo, CamposSesion.DiaHora})
            EXPECT_EQ(campo[0], '\0') << s;
        EXPECT_EQ(CamposSesion.Posicion, -1) << s;
        EXPECT_EQ(TextoAPoner.Slot, -1) << s;
        EXPECT_EQ(ventana.sessionText, "") << s;
        EXPECT_EQ(info.ultimo, "") << s;
    }
}

// A successful load leaves one thing to be placed: text 4 sets SesionAPoner to -1, just as a
// session resets TextoAPoner. Slot 9 has four full hours before it plus a half, hence 5.5.
TEST_F(CamposSesionTest, UnTextoLibreCargadoEsElQueSePone)
{
    crear();
    CargarCamposSesion(0);
    CargarCamposTexto(4);
    EXPECT_EQ(SesionAPoner, -1);
    EXPECT_EQ(std::memcmp(&TextoAPoner, &TextosLibres[4], sizeof TextoAPoner), 0);
    EXPECT_EQ(CamposSesion.Posicion, 9);
    EXPECT_EQ(texto(CamposSesion.DiaHora), "D\xED" "a: 1, Hora: 5.5");
    // The session's own fields stay.
    EXPECT_EQ(texto(CamposSesion.Asig), "MAT");
    EXPECT_EQ(ventana.sessionText, "Grup: 1B  Prof:   Aula:   Texto: Recreo  (D\xED" "a: 1, Hora: 5.5)");
    EXPECT_EQ(info.ultimo, "1B   Recreo \nD\xED" "a: 1, Hora: 5.5");

    // A free record reads as unplaced and describes nothing.
    CargarCamposTexto(0);
    EXPECT_EQ(SesionAPoner, -1);
    EXPECT_EQ(TextoAPoner.Slot, -1);
    EXPECT_EQ(texto(CamposSesion.DiaHora), "Sin colocar");
    EXPECT_EQ(ventana.sessionText, "");

    // An index outside the table keeps what was to be placed.
    CargarCamposTexto(4);
    // Unlike CargarCamposSesion, which drops the free text for an unusable index, this leaves both
    // pending items alone and empties the position, DiaHora and the status line.
    SesionAPoner = 3;
    CargarCamposTexto(MaxTextosLibres);
    EXPECT_EQ(SesionAPoner, 3);
    EXPECT_EQ(TextoAPoner.Slot, 9);
    EXPECT_EQ(CamposSesion.Posicion, -1);
    EXPECT_EQ(texto(CamposSesion.DiaHora), "");
    EXPECT_EQ(ventana.sessionText, "");
}

// A start of 0 or less prefers an unplaced match and falls back on a placed one; from 1 on, the
// first match counts, placed or not. So LEN gives 4 from 0 but 2 from 1. A failed search shows a
// message, which needs its queued reply.
TEST_F(CamposSesionTest, LaBusquedaEmpiezaDondeSeLeDiceYPrefiereLasNoColocadasDesdeCero)
{
    crear();
    struct Caso
    {
        const char *asig;
        const char *grup;
        const char *prof;
        const char *aula;
        int desde;
        int esperada;
    };
    const Caso casos[] = {
        {"LEN", "", "", "", 0, 4},    // 2 comes first but is placed
        {"LEN", "", "", "", -3, 4},   // as from 0
        {"LEN", "", "", "", 1, 2},    // placed or not from 1 on
        {"LEN", "", "", "", 3, 4},
        {"MAT", "", "", "", 2, 0},    // wraps round
        {"LEN", "1B", "", "", 0, 2},  // the only match is placed
        {"LEN", "1A", "", "", 1, 4},
        {"LEN", "", "P2", "", 0, 2},
        {"LEN", "", "", "A1", 1, 4},
        {"MAT", "1*", "", "", 1, -1}, // a group pattern finds no session
    };
    for (const Caso &c : casos) {
        escribir(c.asig, c.grup, c.prof, c.aula);
        if (c.esperada < 0)
            mensajes.answer(IDOK);
        EXPECT_EQ(BuscarSesionCampos(c.desde), c.esperada) << c.asig << ' ' << c.grup << ' ' << c.desde;
        EXPECT_EQ(SesionAPoner, c.esperada);
    }
}

// A written duration or type is a further condition, and an empty one is none. Writing 1 rules out
// session 4, three half hours long, and finds 2 although it is placed. Together, 1\xBD and G fit
// neither: 4 lacks the type and 2 the length.
TEST_F(CamposSesionTest, LaDuracionYElTipoEscritosFiltranLaBusqueda)
{
    crear({.mediasHoras = true}); // pieces of one half-hour
    Sesiones[4].Unidades = 3;
    Sesiones[2].Unidades = 2;
    Sesiones[2].TIPO = 'G';
    struct Caso
    {
        const char *duracion;
        const char *tipo;
        int esperada;
    };
    const Caso casos[] = {
        {"1\xBD", "", 4},
        {"", "", 4},
        {"1", "", 2},
        {"2", "", -1},
        {"", "G", 2},
        {"1\xBD", "G", -1},
    };
    for (const Caso &c : casos) {
        escribir("LEN", "", "", "", c.duracion, c.tipo);
        if (c.esperada < 0)
            mensajes.answer(IDOK);
        EXPECT_EQ(BuscarSesionCampos(0), c.esperada) << c.duracion << ' ' << c.tipo;
    }
    // Neither a later piece nor a disaggregated session is measured.
    Sesiones[4].Desagregada = 1;
    escribir("LEN", "", "", "", "1");
    EXPECT_EQ(BuscarSesionCampos(0), 4);
    // Starting at 1 reaches the second unit of the ring 0-1, which is accepted although it does
    // not last 9.
    escribir("MAT", "", "", "", "9");
    EXPECT_EQ(BuscarSesionCampos(1), 1);
}

// The order is subject, group, teacher, room, and the first unknown one ends the check: with both
// 3C and ZZ unknown, just the group is reported. An empty subject is refused, while the other
// three may stay empty. If the names are known but no session fits, the icon is a warning instead
// of a stop.
TEST_F(CamposSesionTest, CadaCampoDesconocidoSeDiceUnaVez)
{
    crear();
    struct Caso
    {
        const char *asig;
        const char *grup;
        const char *prof;
        const char *aula;
        const char *mensaje;
        unsigned flags;
    };
    const Caso casos[] = {
        {"", "1A", "", "", "Se debe escribir un nombre de asignatura.", MB_OK | MB_ICONSTOP},
        {"QUI", "", "", "", "Asignatura desconocida.", MB_OK | MB_ICONSTOP},
        {"MAT", "3C", "ZZ", "", "Grupo desconocido.", MB_OK | MB_ICONSTOP},
        {"MAT", "", "ZZ", "ZZ", "Profesor desconocido.", MB_OK | MB_ICONSTOP},
        {"MAT", "", "", "ZZ", "Aula desconocida.", MB_OK | MB_ICONSTOP},
        {"MAT", "1B", "", "", "Esta sesi\xF3n no existe en los datos", MB_OK | MB_ICONWARNING},
    };
    for (const Caso &c : casos) {
        escribir(c.asig, c.grup, c.prof, c.aula);
        SesionAPoner = 3;
        mensajes.answer(IDOK);
        const std::size_t antes = mensajes.shown().size();
        EXPECT_EQ(BuscarSesionCampos(0), -1) << c.mensaje;
        EXPECT_EQ(SesionAPoner, -1);
        ASSERT_EQ(mensajes.shown().size(), antes + 1) << c.mensaje;
        const ShownMessage &m = mensajes.shown().back();
        EXPECT_EQ(m.text, fromCp1252(c.mensaje));
        EXPECT_EQ(m.caption, QStringLiteral("Atenci\u00F3n"));
        EXPECT_EQ(m.flags, c.flags);
    }
    EXPECT_EQ(texto(CamposSesion.DiaHora), "Sesi\xF3n desconocida");

    int asig = -5, grup = -5, prof = -5, aula = -5;
    escribir("EF", "1*", "*", "");
    EXPECT_EQ(ValidarCamposSesion(asig, grup, prof, aula), 0);
    EXPECT_EQ(asig, 2);
    EXPECT_EQ(grup, Indeterminado);
    EXPECT_EQ(prof, Indeterminado);
    EXPECT_EQ(aula, Ninguno);
}

// Session 3 has no fixed teacher, so the name is compared with the chosen one or, without a
// choice, with the teachers of its distribution row. P3 is in row 0 and P1 is not, so P1 finds
// nothing.
TEST_F(CamposSesionTest, UnaSesionConProfesorPorElegirSeEncuentraPorSuProfesorPosible)
{
    crear();
    // Loaded, its fields find it again.
    CargarCamposSesion(3);
    EXPECT_EQ(BuscarSesionCampos(0), 3);

    // With no teacher chosen yet, a teacher of its distribution row finds it.
    Sesiones[3].ProfElegido = Ninguno;
    Sesiones[3].FilaAsigProf = 0;
    escribir("EF", "", "P3");
    EXPECT_EQ(BuscarSesionCampos(0), 3);
    escribir("EF", "", "P1");
    mensajes.answer(IDOK);
    EXPECT_EQ(BuscarSesionCampos(0), -1);

    // "*" finds the sessions whose teacher is to be chosen, and only those.
    Sesiones[4].Prof = Indeterminado;
    Sesiones[4].ProfElegido = 0;
    escribir("LEN", "", "*");
    // From 1 on, unplaced sessions get no preference, so session 2, with its fixed teacher, would
    // come first if the asterisk accepted it. Session 4 matches because Prof is open, even though
    // a teacher has been chosen.
    EXPECT_EQ(BuscarSesionCampos(1), 4);
    escribir("EF", "", "*");
    EXPECT_EQ(BuscarSesionCampos(0), 3);
}

// The search also writes: an unplaced ring with an open room takes the room typed in. A1 goes to
// piece 0 but not to piece 1, whose teacher is not the P1 written. An asterisk or an empty field
// names no room, so neither piece gets one.
TEST_F(CamposSesionTest, UnAnilloSinColocarConAulaPorElegirTomaLaEscrita)
{
    struct Caso
    {
        const char *aula;
        std::int32_t pieza0;
        std::int32_t pieza1;
    };
    for (const Caso &c : {Caso{"A1", 0, Ninguno}, Caso{"*", Ninguno, Ninguno}, Caso{"", Ninguno, Ninguno}}) {
        crear();
        QuitarAnillo(0);
        setField(Asigs[0].AULA[0], "*");
        for (Sesion *p : {&Sesiones[0], &Sesiones[1]}) {
            p->Aula = Indeterminado;
            p->AulaElegida = -1;
        }
        Sesiones[1].Prof = 1; // the second piece is another teacher's
        escribir("MAT", "", "P1", c.aula);
        EXPECT_EQ(BuscarSesionCampos(0), 0) << c.aula;
        EXPECT_EQ(Sesiones[0].AulaElegida, c.pieza0) << c.aula;
        EXPECT_EQ(Sesiones[1].AulaElegida, c.pieza1) << c.aula;
        VaciarTablas();
    }
}

// The search starts after the given session, goes round past the end and can come back to where it
// began, so 2 returns 2. From 0, the second unit is passed over and 0 itself comes up again.
TEST_F(CamposSesionTest, LaSiguienteSesionEsUnaPrimeraPiezaDelMismoProfesorGrupoYAsignatura)
{
    crear();
    struct Caso
    {
        int s;
        int esperada;
        const char *diaHora;
    };
    const Caso casos[] = {
        {2, 2, "Dia: 2, Hora: 2.0"}, // the only one of its kind
        {0, 0, "Dia: 1, Hora: 1.0"}, // its second piece is skipped
        {1, 0, "Dia: 1, Hora: 1.0"},
        {3, 3, "Dia: 3, Hora: 2.0"}, // by its chosen teacher
        {4, 4, "Sin colocar"},
        {7, -1, "Sesi\xF3n desconocida"}, // past the last session
    };
    for (const Caso &c : casos) {
        SesionAPoner = 9;
        EXPECT_EQ(SiguienteSesion(c.s), c.esperada) << c.s;
        EXPECT_EQ(SesionAPoner, c.esperada) << c.s;
        EXPECT_EQ(texto(CamposSesion.DiaHora), c.diaHora) << c.s;
    }
    // Another first piece of the same kind further on comes next.
    Sesiones[4].Grupo = 1;
    // Session 4 now shares subject, group and teacher with session 2, so 2 leads to 4, and 4 wraps
    // round to 2.
    Sesiones[4].Prof = 1;
    EXPECT_EQ(SiguienteSesion(2), 4);
    EXPECT_EQ(SiguienteSesion(4), 2);

    // A negative index is handed back with nothing touched, whereas 7 above gives -1 and
    // overwrites both.
    SesionAPoner = 9;
    setField(CamposSesion.DiaHora, "antes");
    EXPECT_EQ(SiguienteSesion(-4), -4);
    EXPECT_EQ(SesionAPoner, 9);
    EXPECT_EQ(texto(CamposSesion.DiaHora), "antes");
}

// The slot is day times 12 plus half hour, so day 1, half hour 1 is slot 13. Texts 5 and 6 share
// it and differ in their owner.
TEST_F(CamposSesionTest, UnTextoLibreSeBuscaPorLaCeldaDeSuDueno)
{
    crear();
    TextosLibres[5] = TextoLibreVacio();
    TextosLibres[5].Slot = 13;
    TextosLibres[5].Prof = 2;
    setField(TextosLibres[5].Lineas[0], "Guardia");
    TextosLibres[6] = TextosLibres[5];
    TextosLibres[6].Prof = Ninguno;
    TextosLibres[6].Aula = 1;
    // The kind of owner is told by which table is passed, not by its contents: this equal copy
    // finds nothing.
    const std::vector<Entidad> otraTabla = Profes;
    struct Caso
    {
        const std::vector<Entidad> *tabla;
        int indice;
        int dia;
        int mediaHora;
        int esperado;
    };
    const Caso casos[] = {
        {&Grupos, 1, 0, 9, 4},  {&Grupos, 0, 0, 9, -1}, {&Grupos, 1, 0, 8, -1}, {&Profes, 2, 1, 1, 5},
        {&Profes, 1, 1, 1, -1}, {&Aulas, 1, 1, 1, 6},   {&otraTabla, 2, 1, 1, -1}, {&Profes, 5000, 1, 1, -1},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(BuscarTextoLibre(c.dia, c.mediaHora, *c.tabla, c.indice), c.esperado) << c.indice << ' ' << c.dia;
}

TEST_F(CamposSesionTest, UnTextoNuevoOcupaElPrimerRegistroLibreOSinTexto)
{
    crear();
    for (TextoLibre &t : TextosLibres) {
        t.Slot = 0;
        t.Grupo = 0;
        // Text in the fifth line alone is enough to keep a record in use.
        setField(t.Lineas[4], "x");
    }
    EXPECT_EQ(NuevoTextoLibre(), -1);

    // Placed, but with nothing written.
    std::memset(TextosLibres[7].Lineas, 0, sizeof TextosLibres[7].Lineas);
    EXPECT_EQ(NuevoTextoLibre(), 7);
    const TextoLibre vacio = TextoLibreVacio();
    EXPECT_EQ(std::memcmp(&TextosLibres[7], &vacio, sizeof vacio), 0);

    TextosLibres[7].Slot = 3;
    setField(TextosLibres[7].Lineas[0], "y");
    // Record 2000 still has its x; being unplaced is enough for it to be handed out.
    TextosLibres[2000].Slot = -1;
    EXPECT_EQ(NuevoTextoLibre(), 2000);
}

} // namespace
