#pragma once

// What reading and writing a document asks of the main window: its
// recent-files list and caption, and the working tables that the data-entry
// window fills. The main window installs the real services; until then, and
// in tools, the defaults do nothing.

#include <QByteArray>

#include <span>

class ServiciosDocumento
{
public:
    virtual ~ServiciosDocumento() = default;

    // RutaArchivo enters the recent-files list.
    virtual void ActualizarHistoria() = 0;
    // The departments of the teachers in use, each non-empty: the working
    // departments table gains a row for each one it lacks, and a row "-"
    // when it is still empty afterwards.
    virtual void AnotarDepartamentos(std::span<const QByteArray> departamentos) = 0;
    // The non-empty lines of the free texts in use: the working table of
    // cell texts gains a row for each one it lacks.
    virtual void AnotarTextosCelda(std::span<const QByteArray> lineas) = 0;
    // The caption after a document was read, with the check mark of the
    // automatic reorganisation.
    virtual void PonerTitulo() = 0;
};

class ServiciosDocumentoNulos : public ServiciosDocumento
{
public:
    void ActualizarHistoria() override {}
    void AnotarDepartamentos(std::span<const QByteArray>) override {}
    void AnotarTextosCelda(std::span<const QByteArray>) override {}
    void PonerTitulo() override {}
};

ServiciosDocumento &serviciosDocumento();
// nullptr goes back to the defaults.
void setServiciosDocumento(ServiciosDocumento *servicios);
