#pragma once

#include "platform/Xml.h"
#include "transfertool/ReservaTablas.h"
#include "transfertool/TMForm.h"

#include <QHash>
#include <QList>
#include <QString>

#include <memory>

// The intake: the administration system's export document becomes the
// exchange tables of C:\ZTEMP, step by step, each step making its tables anew.
// The steps run in their order; one that fails ends the run there, with the
// tables of the steps before it as they were written.
class Entrada
{
public:
    using Paso = void (Entrada::*)();

    explicit Entrada(TMForm &form);

    // The whole run with the steps built so far (the Part's order).
    void BExportarClick();
    // The run with the given steps, for a run that has only some of them.
    // What they read of the document is checked before the first table
    // changes; when a table or file cannot be read or written, every table
    // they changed is put back. A value they cannot convert ends the run with
    // the rows before it, as the forced exit keeps the courses.
    void ejecutar(const QList<Paso> &pasos);

    // Steps
    void ImportarPeriodos();
    void ImportarCursos();
    void ImportarMaterias();
    void ImportarActividades();
    void ImportarEmpleados();
    void ImportarDependencias();
    void ImportarUnidades();
    void ImportarAsignaciones();
    void ImportarTramos();
    void ImportarCatalogos();

    TMForm &form() { return m_form; }
    const DocumentoXml &documento() const { return *m_documento; }

private:
    // Throws ErrorEntrada for a document the steps cannot read whole.
    void revisar(const QList<Paso> &pasos) const;
    // Makes the table anew, kept first in the reserve.
    void crearTabla(const QString &tabla);

    // The pattern of a step: the table made anew and opened, one row per
    // record of the group with more than one value, each value trimmed and
    // put into the field of its position (integer fields converted).
    void llenarTabla(const QString &tabla, const std::vector<pugi::xml_node> &registros);

    // The code a new subject gets: its own when unique, else numbered.
    QByteArray codigoUnico(const QByteArray &codigo);
    // Per start of a numbered code, the first number not known to be taken:
    // codes are only ever added, so every smaller one stays taken.
    QHash<QByteArray, qint64> m_siguienteNumero;

    // The chosen frame codes: one text of 10 characters per frame.
    QByteArray elegirMarcos(const std::vector<pugi::xml_node> &jornadas);

    TMForm &m_form;
    ReservaTablas m_reserva;
    QByteArray m_bytes; // the chosen file as the working copy was made from it
    std::unique_ptr<DocumentoXml> m_documento;
    // The user left the course dialog by the forced exit: no later step runs.
    bool m_salidaForzada = false;
};

// The tool's two transfers: the intake above and the outlet (Salida.h).
class TransferenciasRaices : public Transferencias
{
public:
    void Entrada(TMForm &form) override;
    void Salida(TMForm &form) override;
};
