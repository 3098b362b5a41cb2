/*
 * Keeps sets of template tables as subfolders of the program's "plantillas" folder. A new set is
 * made by copying the base tables of that folder, and opening one points DatabasePlanti at its
 * subfolder. Listing and creation admit the same names, so a set that was created can be found
 * again; AbrirPlantilla takes the name as given.
 */
#include "database/Plantillas.h"

#include "database/DataMod.h"
#include "database/Reinicio.h"

#include "core/Ajustes.h"

#include "platform/Cp1252.h"
#include "platform/Paths.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace {

// NombrePlantilla keeps 40 bytes and its terminator.
constexpr qsizetype LargoNombrePlantilla = sizeof NombrePlantilla - 1;

QString carpetaDe(const QString &carpetaPrograma, const QString &nombre)
{
    return CarpetaPlantillas(carpetaPrograma) + u'/' + nombre;
}

} // namespace

QString CarpetaPlantillas(const QString &carpetaPrograma)
{
    return nativePath(carpetaPrograma + QStringLiteral("/plantillas"));
}

bool NombrePlantillaAdmisible(const QString &nombre)
{
    // A separator or a dot name would lead to a folder other than a direct subfolder of the
    // templates.
    if (nombre.isEmpty() || nombre == u"." || nombre == u".." || nombre.contains(u'/') || nombre.contains(u'\\'))
        return false;
    const QByteArray bytes = toCp1252(nombre);
    // A character Windows-1252 lacks comes back as '?' and would name another folder.
    return bytes.size() <= LargoNombrePlantilla && fromCp1252(bytes) == nombre;
}

QStringList ListaPlantillas(const QString &carpetaPrograma)
{
    QStringList lista;
    const QDir carpeta(CarpetaPlantillas(carpetaPrograma));
    for (const QFileInfo &entrada : carpeta.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden)) {
        const QString nombre = entrada.fileName();
        // Folders hidden by attribute are listed too, but not those whose name starts with a dot.
        if (!nombre.startsWith(u'.') && entrada.isWritable() && NombrePlantillaAdmisible(nombre))
            lista.append(nombre);
    }
    std::ranges::sort(lista, [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    return lista;
}

bool CrearPlantilla(const QString &carpetaPrograma, const QString &nombre)
{
    if (!NombrePlantillaAdmisible(nombre))
        return false;
    const QString destino = carpetaDe(carpetaPrograma, nombre);
    if (!makeFolder(destino))
        return false;
    const QDir base(CarpetaPlantillas(carpetaPrograma));
    // The production indexes and the lists of index tags travel with their tables.
    for (const QString &patron : {QStringLiteral("*.dbf"), QStringLiteral("*.mdx"), QStringLiteral("*.zix")})
        for (const QString &archivo : base.entryList({patron}, QDir::Files)) {
            const QString copia = destino + u'/' + archivo;
            // Files already present are kept, so creating a template a second time does not
            // overwrite its tables.
            if (!QFileInfo::exists(copia))
                CopiarArchivo(copia, base.filePath(archivo));
        }
    return true;
}

void AbrirPlantilla(TDataMod &datos, const QString &nombre)
{
    // Closed before the folder changes, as the open tables belong to the previous template.
    datos.DatabasePlanti.closeTables();
    datos.DatabasePlanti.setFolder(carpetaDe(datos.Database.folder(), nombre));
    for (dbase::Table *tabla : {&datos.TablaNomAsgPl, &datos.TablaNomAsgPlList, &datos.TablaNivCurPl,
                                &datos.TablaNivCurPlList, &datos.TablaAsigCurPl})
        tabla->open();
}

QString FiltroCurso(const QByteArray &nivcur)
{
    // Quotes within the key are doubled so that they do not end the literal: A'B gives NIVCUR =
    // 'A''B'.
    return QStringLiteral("NIVCUR = '") + fromCp1252(nivcur).replace(u'\'', QStringLiteral("''")) + u'\'';
}
