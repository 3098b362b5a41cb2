#pragma once

#include <QByteArray>
#include <QList>

// An export document of the administration system, built in a few lines:
// groups with their own values and their records, each record a list of
// values (written as UTF-8 unless told otherwise).
struct GrupoPrueba
{
    QByteArray seq;
    QList<QByteArray> propios;
    QList<QList<QByteArray>> registros;
};

inline QByteArray datos(const QList<QByteArray> &valores)
{
    QByteArray xml;
    for (qsizetype i = 0; i < valores.size(); ++i)
        xml += "<dato nombre_dato=\"V" + QByteArray::number(i) + "\">" + valores[i] + "</dato>";
    return xml;
}

inline QByteArray documentoPrueba(const QList<GrupoPrueba> &grupos, const QByteArray &declaracion = "UTF-8")
{
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"" + declaracion + "\"?>\n<SERVICIO><BLOQUE_DATOS>\n";
    for (const GrupoPrueba &g : grupos) {
        xml += "<grupo_datos seq=\"" + g.seq + "\">" + datos(g.propios);
        for (const QList<QByteArray> &r : g.registros)
            xml += "<grupo_datos>" + datos(r) + "</grupo_datos>";
        xml += "</grupo_datos>\n";
    }
    return xml + "</BLOQUE_DATOS></SERVICIO>\n";
}
