#pragma once

// A school of a few records in the core tables and in the working tables of
// the pages, as the data-entry window leaves them, for the tests of the data
// check. The page tables are open and ordered by N, so a record's grid row is
// the order in which it was added.

#include "DatabaseTestSupport.h"

#include "database/Comprobar.h"
#include "database/Error.h"

#include "core/AsignaClav.h"
#include "core/Conexiones.h"
#include "core/Estructura.h"
#include "core/Nucleo.h"
#include "core/Preparacion.h"
#include "core/Tablas.h"

#include <algorithm>
#include <cstring>
#include <ostream>
#include <string_view>
#include <vector>

// One row of the error list.
struct FilaError
{
    QByteArray texto;
    QByteArray tabla;
    int linea;
    int item;
    bool operator==(const FilaError &) const = default;
};

inline void PrintTo(const FilaError &f, std::ostream *os)
{
    *os << "{\"" << QString::fromLatin1(f.texto).toStdString() << "\", " << f.tabla.toStdString() << ", " << f.linea << ", " << f.item
        << "}";
}

// A class line as its page row gives it; a clean one unless told.
struct LineaPrueba
{
    const char *asig = "MAT";
    const char *grup = "1A";
    const char *prof = "ANA";
    const char *aula = "A1";
    const char *nhoras = "2";
    const char *sesi = "11";
    const char *sesicon = "";
    int ncon = Ninguno;
    int nconflex = Ninguno;
    int nivel = Ninguno;
    char tipo = '\0';
    const char *activ = "";
    const char *aula1 = "";
    const char *concierto = "";
};

class EscuelaDatos : public ProgramFolderTest
{
protected:
    using Linea = LineaPrueba;

    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        ReiniciarTablas(datos);
        DataMod = &datos;
        ASSERT_TRUE(ReiniciarNucleo());
        HayErrores = ErroresAsig = 0;
        for (dbase::Table *t : paginas()) {
            t->open();
            t->setIndexName(QStringLiteral("N"));
        }
        datos.TablaErrores.open();
    }

    void TearDown() override
    {
        for (dbase::Table *t : datos.Tablas())
            t->close();
        DataMod = nullptr;
        LiberarNucleo();
        HayErrores = ErroresAsig = 0;
    }

    std::vector<dbase::Table *> paginas()
    {
        return {&datos.TablaNomAsg, &datos.TablaProf, &datos.TablaGrup, &datos.TablaAula, &datos.TablaAsig,
                &datos.TablaAsigProf};
    }

    template <std::size_t N>
    static void poner(char (&campo)[N], std::string_view texto)
    {
        std::memset(campo, 0, N);
        std::memcpy(campo, texto.data(), std::min(texto.size(), N - 1));
    }

    // A row of the page with N and ID, the other fields as given, written as
    // the data-entry window fills its pages: the row events stand aside.
    static void fila(dbase::Table &tabla, int id, std::initializer_list<std::pair<const char *, QByteArray>> campos = {})
    {
        const int n = tabla.recordCount() + 1;
        ++DataMod->CargandoTablas;
        tabla.append();
        --DataMod->CargandoTablas;
        tabla.fieldByName("N").setInt(n);
        tabla.fieldByName("ID").setInt(id);
        for (const auto &[campo, valor] : campos)
            tabla.fieldByName(campo).setBytes(valor);
        tabla.post();
    }

    int materia(const char *abrev, int pond = 1, int activ = 0)
    {
        NomAsg &n = NomAsgs[std::size_t(NNomAsgs)];
        n.ID = NNomAsgs;
        poner(n.ABREV, abrev);
        n.POND = std::uint8_t(pond);
        n.ACTIV = activ;
        fila(datos.TablaNomAsg, n.ID, {{"ABREV", abrev}});
        return NNomAsgs++;
    }

    static Entidad &entidad(std::vector<Entidad> &tabla, int &cuenta, const char *abrev)
    {
        Entidad &e = tabla[std::size_t(cuenta)];
        e.ID = cuenta++;
        poner(e.ABREV, abrev);
        return e;
    }
    Entidad &grupo(const char *abrev, const char *nivel = "ESO", const char *curso = "1", const char *letra = "A")
    {
        Entidad &g = entidad(Grupos, NGrupos, abrev);
        poner(g.DatosGrupo.NIVEL, nivel);
        poner(g.DatosGrupo.CURSO, curso);
        poner(g.DatosGrupo.GRUPO, letra);
        fila(datos.TablaGrup, g.ID, {{"ABREV", abrev}});
        return g;
    }
    Entidad &profesor(const char *abrev)
    {
        Entidad &p = entidad(Profes, NProfes, abrev);
        fila(datos.TablaProf, p.ID, {{"ABREV", abrev}});
        return p;
    }
    Entidad &aula(const char *abrev)
    {
        Entidad &a = entidad(Aulas, NAulas, abrev);
        fila(datos.TablaAula, a.ID, {{"ABREV", abrev}});
        return a;
    }

    int linea(const Linea &d)
    {
        Asig &a = Asigs[std::size_t(NAsigs)];
        a.ID = NAsigs;
        poner(a.ASIG, d.asig);
        poner(a.GRUP, d.grup);
        poner(a.PROF, d.prof);
        poner(a.AULA[0], d.aula);
        poner(a.AULA[1], d.aula1);
        poner(a.NHORAS, d.nhoras);
        poner(a.SESI, d.sesi);
        poner(a.SESICON, d.sesicon);
        poner(a.ACTIV, d.activ);
        poner(a.CCONCIERTO, d.concierto);
        a.NCON = std::int16_t(d.ncon);
        a.NCONFLEX = std::int16_t(d.nconflex);
        a.NIVELCON = std::int16_t(d.nivel);
        a.TIPO = d.tipo;
        fila(datos.TablaAsig, a.ID, {{"ASIG", d.asig}});
        return NAsigs++;
    }

    // Teachers of a subject at a level and course: {abbreviation, groups}.
    AsigProf &reparto(const char *asig, const char *nivel, const char *curso,
                      std::initializer_list<std::pair<const char *, int>> profesores)
    {
        AsigProf &r = AsigProfs[std::size_t(NAsigProfs)];
        r.ID = NAsigProfs;
        poner(r.ASIG, asig);
        poner(r.NIVEL, nivel);
        poner(r.CURSO, curso);
        int k = 0;
        for (const auto &[prof, grupos] : profesores) {
            poner(r.PR[k], prof);
            r.NGR[k++] = std::uint8_t(grupos);
        }
        fila(datos.TablaAsigProf, r.ID, {{"ASIG", asig}});
        ++NAsigProfs;
        return r;
    }

    static int concierto(const char *codigo)
    {
        Concierto &c = Conciertos[std::size_t(NConciertos)];
        c.ID = NConciertos;
        poner(c.CODCONC, codigo);
        return NConciertos++;
    }

    // The key assignment of the data in hand, as the data-entry window runs it after edits.
    static void asignarClaves()
    {
        ClavesPendientes = 1;
        ASSERT_EQ(AsignaClav(), 1);
    }

    // The rows of the error list, in order.
    std::vector<FilaError> errores()
    {
        std::vector<FilaError> filas;
        dbase::Table &t = datos.TablaErrores;
        for (t.first(); !t.eof(); t.next())
            filas.push_back({t.fieldByName("TEXTO").asBytes(), t.fieldByName("TABLA").asBytes(),
                             t.fieldByName("LINEA").asInt(), t.fieldByName("ITEM").asInt()});
        return filas;
    }

    // The rows of the error list of one grid row.
    std::vector<FilaError> erroresEn(int linea)
    {
        std::vector<FilaError> filas;
        std::ranges::copy_if(errores(), std::back_inserter(filas), [linea](const FilaError &f) { return f.linea == linea; });
        return filas;
    }

    // A clean school: subjects MAT and LEN, groups 1A and 1B of ESO 1,
    // teachers ANA and LUIS, rooms A1 and A2, the concert type C1.
    void escuelaBasica()
    {
        materia("MAT");
        materia("LEN");
        grupo("1A");
        grupo("1B", "ESO", "1", "B");
        profesor("ANA");
        profesor("LUIS");
        aula("A1");
        aula("A2");
        concierto("C1");
    }
};
