#pragma once

// A small school to print: a program folder with the working tables of
// teachers, groups and rooms and the same entities in the core, five days of
// five one-hour periods from 08:00, and the current layout models of the
// three kinds at their defaults. Installed as DataMod and CarpetaPrograma
// for as long as it lives.

#include "core/Colocacion.h"
#include "core/Comentarios.h"
#include "core/Estructura.h"
#include "core/ModeloCelda.h"
#include "core/Preparacion.h"
#include "core/Programa.h"
#include "core/Tablas.h"
#include "database/Catalogo.h"
#include "database/DataMod.h"
#include "platform/Cp1252.h"
#include "platform/dbase/Table.h"

#include <QDir>
#include <QTemporaryDir>

#include <cstdio>
#include <cstring>
#include <utility>

class EscuelaImpresion
{
public:
    EscuelaImpresion() : datos(dir.filePath(QStringLiteral("Zentos")))
    {
        QDir().mkpath(datos.Database.folder());
        for (const dbase::Table *tabla : {&datos.TablaProf, &datos.TablaGrup, &datos.TablaAula})
            datos.Database.createTable(tabla->tableName(), ArchivoDeTrabajo(tabla->tableName())->definicion);
        DataMod = &datos;
        carpetaAnterior = std::exchange(CarpetaPrograma, datos.Database.folder());
        ReservarTablas();
        VaciarTablas();
        NumDias = 5;
        NumHoras = 5;
        MediasHoras = UsarBandas = 0;
        MarcoEnUso[0] = 1;
        MarcoEnUso[1] = 0;
        for (int p = 0; p < NumHoras; ++p) {
            FilaMarco &fila = MarcosHorarios[0][2 * p];
            fila = {};
            fila.InicioMin = (8 + p) * 60;
            fila.DuracionMin = 60;
            std::snprintf(fila.HORA, sizeof fila.HORA, "%u:00", unsigned(8 + p) % 100u);
        }
        for (int vista = 1; vista <= 3; ++vista) {
            ModeloActual[vista - 1] = 0;
            ModeloCeldaDefecto(vista, 0, ParteTodo);
        }
    }
    ~EscuelaImpresion()
    {
        LiberarTablas();
        EstructuraPorDefecto();
        CarpetaPrograma = carpetaAnterior;
        DataMod = nullptr;
    }
    EscuelaImpresion(const EscuelaImpresion &) = delete;
    EscuelaImpresion &operator=(const EscuelaImpresion &) = delete;

    // A row of the working table and, unless soloEnTabla, the core's record.
    void profesor(const QByteArray &abrev, const QByteArray &nombre, const QByteArray &depart = {},
                  const QByteArray &email = {})
    {
        fila(datos.TablaProf, {{"ABREV", abrev}, {"NOMBRE", nombre}, {"DEPART", depart}, {"EMAIL", email}});
        entidad(Profes, NProfes, abrev, nombre);
    }
    void grupo(const QByteArray &abrev, const QByteArray &descrip, const QByteArray &tutor = {})
    {
        fila(datos.TablaGrup, {{"ABREV", abrev}, {"DESCRIP", descrip}, {"TUTOR", tutor}});
        entidad(Grupos, NGrupos, abrev, {});
    }
    void aula(const QByteArray &abrev, const QByteArray &nombre)
    {
        fila(datos.TablaAula, {{"ABREV", abrev}, {"NOMBRE", nombre}});
        entidad(Aulas, NAulas, abrev, nombre);
    }
    // A subject of the core, by its abbreviation and name.
    static int materia(const QByteArray &abrev, const QByteArray &nombre)
    {
        NomAsg &n = NomAsgs[std::size_t(NNomAsgs)];
        n.ID = NNomAsgs;
        setField(n.ABREV, abrev);
        setField(n.NOMBRE, nombre);
        return NNomAsgs++;
    }
    // A class line of materia for group g, teacher p and room a (core
    // indices), one one-hour session for each slot given, placed there
    // (left unplaced for -1); returns the class line.
    static int clase(int materia, int g, int p, int a, std::initializer_list<int> posiciones)
    {
        Asig &linea = Asigs[std::size_t(NAsigs)];
        linea.ID = NAsigs;
        linea.NomAsg = materia;
        linea.Grupo = g;
        linea.Prof = p;
        linea.Aula = a;
        linea.NCON = std::int16_t(Ninguno);
        for (const int posicion : posiciones) {
            const int i = ++UltimaSesion;
            Sesion &s = Sesiones[std::size_t(i)];
            s = SesionVacia();
            s.Asig = linea.ID;
            s.NomAsg = materia;
            s.Grupo = g;
            s.Prof = p;
            s.Aula = a;
            s.Inicio = -1;
            s.Duracion = std::int8_t(PasoSlots());
            s.Unidades = 1;
            s.Siguiente = i;
            if (posicion >= 0)
                ColocarAnillo(i, posicion);
        }
        return NAsigs++;
    }

    // A row the core does not know.
    void soloEnTabla(const dbase::Table &tabla, const QByteArray &abrev) { fila(tabla, {{"ABREV", abrev}}); }

    QTemporaryDir dir;
    TDataMod datos;

private:
    // Through a table of its own: the data module's row events stay out.
    static void fila(const dbase::Table &deModulo, std::initializer_list<std::pair<const char *, QByteArray>> campos)
    {
        dbase::Table tabla(QStringLiteral("Zentos"), deModulo.tableName());
        tabla.open();
        tabla.append();
        for (const auto &[campo, valor] : campos)
            tabla.fieldByName(campo).setBytes(valor);
        tabla.post();
        tabla.close();
    }
    static void entidad(std::vector<Entidad> &tabla, int &cuenta, const QByteArray &abrev, const QByteArray &nombre)
    {
        Entidad &e = tabla[std::size_t(cuenta)];
        e.ID = cuenta;
        setField(e.ABREV, abrev);
        if (!nombre.isEmpty())
            setField(e.NOMBRE, nombre);
        std::memset(e.Cuad, '.', sizeof e.Cuad);
        ++cuenta;
    }

    QString carpetaAnterior;
};
