#pragma once

#include "platform/Xml.h"
#include "transfertool/TMForm.h"

#include <QList>
#include <QString>

#include <functional>
#include <memory>

// The intake: the administration system's export document becomes the
// exchange tables of C:\ZTEMP, step by step, each step making its tables anew.
// The steps run in their order; one that fails ends the run there, with the
// tables of the steps before it as they were written.
class Entrada
{
public:
    using Paso = std::function<void(Entrada &)>;

    explicit Entrada(TMForm &form);

    // The whole run with the steps built so far (the Part's order).
    void BExportarClick();
    // The run with the given steps, for a run that has only some of them.
    void ejecutar(const QList<Paso> &pasos);

    // Steps
    void ImportarPeriodos();
    void ImportarCatalogos();

    TMForm &form() { return m_form; }
    const DocumentoXml &documento() const { return *m_documento; }

private:
    // The pattern of a step: the table made anew and opened, one row per
    // record of the group with more than one value, each value trimmed and
    // put into the field of its position (integer fields converted).
    void llenarTabla(const QString &tabla, const std::vector<pugi::xml_node> &registros);

    TMForm &m_form;
    std::unique_ptr<DocumentoXml> m_documento;
};

// The tool's two transfers: the intake above; the outlet comes later.
class TransferenciasRaices : public Transferencias
{
public:
    void Entrada(TMForm &form) override;
    void Salida(TMForm &form) override;
};
