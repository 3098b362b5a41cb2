#pragma once

#include "platform/Xml.h"

#include <QByteArray>
#include <QHash>
#include <QSet>

#include <vector>

// A group of the administration system's document as a step of the intake
// reads it: the values it takes of each record by position, and which records
// it reads: those with two values or more (the others are passed over), or
// every record.
struct GrupoLeido
{
    enum class Registros { ConDosValores, Todos };

    const char *seq;
    int valores;
    Registros registros = Registros::ConDosValores;
    // The step needs at least one record of the group.
    bool alMenosUnRegistro = false;
};

// Value `valor` of each record read of `seq` names a record of `destino` by
// its value 0; both compare trimmed, on their first 10 characters (the width
// of the exchange tables' code fields).
struct ReferenciaLeida
{
    const char *seq;
    int valor;
    const char *destino;
};

// Checks the document before the intake changes any table: each group read
// is there, each record read holds the values its step takes, each reference
// finds its record. The first fault throws ErrorEntrada, naming the group, the
// record's position (from 1) and what is wrong.
class RevisionDocumento
{
public:
    explicit RevisionDocumento(const DocumentoXml &documento) : m_documento(documento) {}

    void revisar(const GrupoLeido &grupo);
    void revisar(const ReferenciaLeida &referencia);

private:
    // The records of a group as its steps read them; null when the group is missing.
    const std::vector<pugi::xml_node> *registros(const char *seq);
    // Value 0 of every record of the group that its step reads.
    const QSet<QByteArray> &codigos(const char *seq);
    static bool leido(pugi::xml_node registro, GrupoLeido::Registros registros);

    const DocumentoXml &m_documento;
    QHash<QByteArray, std::vector<pugi::xml_node>> m_registros;
    QHash<QByteArray, GrupoLeido::Registros> m_modo;
    QHash<QByteArray, QSet<QByteArray>> m_codigos;
};
