/*
 * Creates a course template's dBase tables in a folder of its own below a program folder and fills
 * three of them from lists. EscribirPlantilla first makes the tables of the template catalogue,
 * then runs one shared lambda per list, which opens the table by database name and posts one
 * record per element. The record types only point at their text, so the strings must last until
 * the call returns.
 */
#pragma once

// A course template written into a program folder as the templates window
// leaves one: its levels and courses, the subjects of each (common "C" or
// optional) and the template's subject names.

#include "database/Catalogo.h"

#include "platform/dbase/Database.h"
#include "platform/dbase/Table.h"

#include <QDir>
#include <QString>

#include <initializer_list>

struct CursoPlantilla
{
    const char *nivel;
    const char *curso;
};

struct AsignaturaPlantilla
{
    // Written as given, while the course rows join nivel and curso with nothing between: "ESO" and
    // "1" there pair with "ESO1" here.
    const char *nivcur;
    const char *abrev;
    const char *bloque;
    const char *nhoras;
    const char *sesiones;
};

struct NombreEnPlantilla
{
    const char *abrev;
    const char *abrev8;
    const char *nombre;
    int pond;
};

// The folder of template nombre under the program folder, made anew.
inline QString EscribirPlantilla(const QString &carpetaPrograma, const QString &nombre,
                                 std::initializer_list<CursoPlantilla> cursos,
                                 std::initializer_list<AsignaturaPlantilla> asignaturas,
                                 std::initializer_list<NombreEnPlantilla> nombres)
{
    const QString carpeta = carpetaPrograma + QStringLiteral("/plantillas/") + nombre;
    QDir().mkpath(carpeta);
    dbase::Database plantilla(QStringLiteral("PlantillaDePrueba"), carpeta);
    // The whole catalogue is created, not just the three tables filled below, so an empty list
    // still leaves its table, without rows.
    for (const ArchivoCatalogo &archivo : CatalogoPlantilla())
        plantilla.createTable(archivo.nombre, archivo.definicion);
    // The row number is raised before escribir gets it, so N runs from 1 in list order.
    const auto filas = [&](const char *archivo, auto &&lista, auto &&escribir) {
        dbase::Table t(plantilla.name(), QString::fromLatin1(archivo));
        t.open();
        int n = 0;
        for (const auto &fila : lista) {
            t.append();
            escribir(t, fila, ++n);
            t.post();
        }
    };
    filas("NivCurPl.dbf", cursos, [](dbase::Table &t, const CursoPlantilla &c, int) {
        t.fieldByName("NIVCUR").setBytes(QByteArray(c.nivel) + c.curso);
        t.fieldByName("NIVEL").setBytes(c.nivel);
        t.fieldByName("CURSO").setBytes(c.curso);
    });
    filas("AsigCurPl.DBF", asignaturas, [](dbase::Table &t, const AsignaturaPlantilla &a, int n) {
        t.fieldByName("N").setInt(n);
        t.fieldByName("NIVCUR").setBytes(a.nivcur);
        t.fieldByName("ABREV").setBytes(a.abrev);
        t.fieldByName("BLOQUE").setBytes(a.bloque);
        t.fieldByName("NHORAS").setBytes(a.nhoras);
        t.fieldByName("SESIONES").setBytes(a.sesiones);
    });
    filas("NomAsgpl.dbf", nombres, [](dbase::Table &t, const NombreEnPlantilla &m, int n) {
        t.fieldByName("N").setInt(n);
        t.fieldByName("ABREV").setBytes(m.abrev);
        t.fieldByName("ABREV8").setBytes(m.abrev8);
        t.fieldByName("NOMBRE").setBytes(m.nombre);
        t.fieldByName("POND").setInt(m.pond);
    });
    return carpeta;
}
